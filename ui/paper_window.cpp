// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paper_window.h"

#include "ui/artwork.h"
#include "ui/twips.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

namespace {

constexpr int kInsideWidth = 8475;
constexpr int kInsideHeight = 8715;

}  // namespace

PaperView::PaperView(Paper paper, QWidget *parent) : QWidget(parent), m_paper(paper)
{
    setAutoFillBackground(true);
    setBackgroundRole(paper == Paper::Staff ? QPalette::Base : QPalette::Window);
}

QList<QLine> PaperView::lines(Paper paper)
{
    // In twips: every line runs from 120 to 8280; lines are 120 apart and a
    // gap of 480 separates one group from the next.
    const int groups = paper == Paper::Staff ? 9 : 8;
    const int linesPerGroup = paper == Paper::Staff ? 5 : 6;
    const int groupPitch = 120 * (linesPerGroup - 1) + 480;
    QList<QLine> result;
    for (int g = 0; g < groups; ++g) {
        for (int j = 0; j < linesPerGroup; ++j) {
            const int y = twips::toPixels(120 + groupPitch * g + 120 * j);
            result.append(QLine(twips::toPixels(120), y, twips::toPixels(8280), y));
        }
    }
    return result;
}

void PaperView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.drawLines(lines(m_paper));
}

QMainWindow *createPaperWindow(Paper paper)
{
    const bool staff = paper == Paper::Staff;
    auto *window = new QMainWindow;
    window->setObjectName(staff ? QStringLiteral("Staff") : QStringLiteral("Tablature"));
    window->setWindowTitle(staff ? QStringLiteral("Staff") : QStringLiteral("Tablature"));
    window->setWindowIcon(artwork::programIcon());

    QMenu *file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->setSeparatorsCollapsible(false);  // the menu opens with a separator line
    file->addSeparator()->setObjectName(staff ? QStringLiteral("mnuline") : QStringLiteral("mnuLine"));
    QAction *print = file->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    file->addSeparator()->setObjectName(staff ? QStringLiteral("mnuline2") : QStringLiteral("mnuLine2"));
    QAction *close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuClose"));
    // The line would lie on the menu's border row: give it room above, as
    // far below the border as the line between the items lies below the
    // text of the item above it.
    const int textRoom = (file->actionGeometry(print).height() - file->fontMetrics().height()) / 2;
    file->setContentsMargins(0, qMax(textRoom, 2), 0, 0);
    if (staff) {
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    }
    // Print on paper windows has no visible effect.
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->menuBar()->addMenu(QStringLiteral("&Help"))->setObjectName(QStringLiteral("mnuHelp"));

    auto *view = new PaperView(paper, window);
    window->setCentralWidget(view);
    const int menuHeight = window->menuBar()->sizeHint().height();
    window->resize(twips::toPixels(kInsideWidth), twips::toPixels(kInsideHeight) + menuHeight);
    return window;
}
