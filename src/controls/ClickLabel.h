#pragma once

#include <QLabel>
#include <QMouseEvent>

// A label that reports a click: a press and a release of the left button
// over it. The right and the middle button click nothing, as on every other
// control of the window.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressed = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (click)
            emit clicked();
    }

private:
    bool m_pressed = false;
};
