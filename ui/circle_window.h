// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The Circle of Fifths window: the chart at its own size, closed by a click
// anywhere on it.
class CircleWindow : public QWidget {
    Q_OBJECT
public:
    explicit CircleWindow(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
