// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLine>
#include <QList>
#include <QWidget>

class QMainWindow;

enum class Paper { Staff, Tablature };

// Blank music paper: groups of horizontal lines at fixed positions, which
// resizing the window neither moves nor stretches.
class PaperView : public QWidget {
    Q_OBJECT
public:
    explicit PaperView(Paper paper, QWidget *parent = nullptr);

    // The lines in pixels: 9 staves of 5 lines, or 8 groups of 6 strings.
    static QList<QLine> lines(Paper paper);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Paper m_paper;
};

// The Staff or Tablature window with its File and Help menus.
QMainWindow *createPaperWindow(Paper paper);
