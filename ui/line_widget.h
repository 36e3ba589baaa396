#pragma once

#include <QWidget>

// A straight line, one pixel wide, that fills its widget along its direction.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    explicit LineWidget(Qt::Orientation orientation, QWidget *parent = nullptr)
        : QWidget(parent), m_orientation(orientation)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Qt::Orientation orientation() const { return m_orientation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
};
