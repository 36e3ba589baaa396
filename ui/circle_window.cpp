#include "circle_window.h"

#include "artwork.h"

#include <QEvent>
#include <QLabel>

CircleWindow::CircleWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("COF"));
    setWindowTitle(QStringLiteral("Circle of Fifths"));
    setWindowIcon(artwork::programIcon());
    resize(4500 / 15, 4350 / 15);
    move(10365 / 15, 735 / 15);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(artwork::circleOfFifths());
    image->setGeometry(0, 0, 4515 / 15, 4380 / 15);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->installEventFilter(this);
}

bool CircleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
