// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include <chrono>

class QLabel;

// The start-up splash: the program's picture, title, platform and version,
// centred on the screen without a title bar. A character key or a click on
// its free area closes it early.
class Splash : public QFrame {
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);

    // Shows the splash and processes events until wait has passed on a
    // monotonic clock, then closes it (if it is still open).
    void showFor(std::chrono::milliseconds wait);

    static QString versionText(int major, int minor);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
