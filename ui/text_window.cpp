// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_window.h"

#include "ui/artwork.h"
#include "ui/twips.h"
#include "ui/view_helpers.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

struct TextWindowDesign {
    const char *name;
    const char *caption;
    QRect inside;    // twips; the inside's position is on the screen, or none
    bool placed;     // by the program rather than by the system
    QRect text;      // twips, inside the window
    bool readOnly;
    QPalette::ColorRole background;
};

QRect pixels(const QRect &inTwips)
{
    return twips::toPixels(inTwips.x(), inTwips.y(), inTwips.width(), inTwips.height());
}

QMainWindow *createTextWindow(const TextWindowDesign &design, const QString &text)
{
    // Sizable, with a close box but no minimise or maximise button.
    auto *window = new QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                | Qt::WindowCloseButtonHint);
    window->setObjectName(QString::fromLatin1(design.name));
    window->setWindowTitle(QString::fromLatin1(design.caption));
    window->setWindowIcon(artwork::programIcon());

    QAction *close = window->menuBar()->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuclose"));
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);

    auto *inside = new QWidget(window);
    inside->setAutoFillBackground(true);
    inside->setBackgroundRole(design.background);
    window->setCentralWidget(inside);

    auto *box = new QPlainTextEdit(inside);
    box->setObjectName(QStringLiteral("Text1"));
    box->setGeometry(pixels(design.text));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabStopDistance(8 * box->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    view::showText(box, text);
    box->setReadOnly(design.readOnly);
    if (design.readOnly)
        box->setFrameShape(QFrame::NoFrame);

    const QRect size = pixels(design.inside);
    window->resize(size.width(), size.height() + window->menuBar()->sizeHint().height());
    if (design.placed)
        window->move(size.topLeft());
    return window;
}

}  // namespace

QMainWindow *createMelodyWindow(const QString &text)
{
    return createTextWindow({"Melody", "Melody Information", QRect(0, 0, 3315, 5775), false,
                             QRect(0, 0, 3255, 7455), true, QPalette::Button},
                            text);
}

QMainWindow *createPrintPreviewWindow(const QString &text)
{
    return createTextWindow({"Print_Preview", "Print Preview", QRect(3015, 1530, 9210, 9270), true,
                             QRect(120, 120, 6735, 9015), false, QPalette::Dark},
                            text);
}
