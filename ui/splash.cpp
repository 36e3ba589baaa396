// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/splash.h"

#include "ui/artwork.h"
#include "ui/design_font.h"
#include "ui/frame_box.h"
#include "ui/twips.h"

#include "core/version.h"

#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// A label that grows to fit its text from its designed size; mouse presses
// on it stay with it and do not reach the frame around it.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                 qreal points, bool bold, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(designFont(QStringLiteral("Arial"), points, bold));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setAttribute(Qt::WA_NoMousePropagation);
    const QSize fit = label->sizeHint().expandedTo(geometry.size());
    // Right-aligned labels keep their right edge as they grow.
    const int left = alignment & Qt::AlignRight ? geometry.right() + 1 - fit.width() : geometry.left();
    label->setGeometry(QRect(QPoint(left, geometry.top()), fit));
    return label;
}

}  // namespace

Splash::Splash(QWidget *parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(twips::toPixels(7380), twips::toPixels(4245));

    // Drawn like the main window's frames. Fusion's own group box stretches
    // a picture for its border, and Qt's raster painting starts a pool of
    // threads for that, which the start would wait for.
    auto *frame = new FrameBox(QString(), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twips::toPixels(150, 60, 7080, 4050));
    frame->installEventFilter(this);

    auto *image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(artwork::splashPicture());
    image->setGeometry(twips::toPixels(480, 720, 1440, 1440));
    image->setAttribute(Qt::WA_NoMousePropagation);

    addLabel(frame, "lblProductName", QStringLiteral("Tunovo"), twips::toPixels(2400, 840, 2430, 765), 32.25,
             true, Qt::AlignLeft);
    addLabel(frame, "lblPlatform", QStringLiteral("WIN 95/98/2000/XP"), twips::toPixels(4035, 2340, 2820, 360),
             15.75, true, Qt::AlignRight);
    addLabel(frame, "lblVersion", versionText(TUNOVO_VERSION_MAJOR, TUNOVO_VERSION_MINOR),
             twips::toPixels(5970, 2700, 885, 285), 12, true, Qt::AlignRight);
    addLabel(frame, "lblCompose", QStringLiteral("Short melodies from"), twips::toPixels(4560, 3060, 2415, 255),
             8.25, false, Qt::AlignLeft);
    addLabel(frame, "lblTheory", QStringLiteral("a few rules of music theory"),
             twips::toPixels(4560, 3270, 2415, 255), 8.25, false, Qt::AlignLeft);
    addLabel(frame, "lblContinue", QStringLiteral("Press a key, or click on an empty spot, to go on."),
             twips::toPixels(150, 3660, 6855, 195), 8.25, false, Qt::AlignLeft);
}

QString Splash::versionText(int major, int minor)
{
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.')
        + QString::number(minor);
}

void Splash::showFor(std::chrono::milliseconds wait)
{
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // A precise timer runs on the monotonic clock; the loop sleeps until an
    // event or the timer wakes it.
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    close();
}

void Splash::keyPressEvent(QKeyEvent *event)
{
    static const QList<int> kCharacterKeys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                              Qt::Key_Backspace, Qt::Key_Space};
    const QString text = event->text();
    if (kCharacterKeys.contains(event->key()) || (!text.isEmpty() && text.at(0).isPrint())) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool Splash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
