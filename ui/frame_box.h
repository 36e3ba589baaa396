// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A frame with its caption set into its top border line, drawn by hand: a
// style sheet would do the same but makes every control inside slower to
// show.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    FrameBox(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
