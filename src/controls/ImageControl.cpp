#include "controls/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget *parent) : QWidget(parent)
{
    // Moves with no button down only reach widgets that track the mouse.
    setMouseTracking(true);
}

void ImageControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    if (!m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
    update();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressedInside = true;
    m_lastGlobalPos = event->globalPosition().toPoint();
    emit mouseDown(event->position().toPoint(), event->button());
}

void ImageControl::mouseMoveEvent(QMouseEvent *event)
{
    m_lastGlobalPos = event->globalPosition().toPoint();
    emit mouseMove(event->position().toPoint());
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_lastGlobalPos = event->globalPosition().toPoint();
    const bool click = m_pressedInside && rect().contains(pos) && event->buttons() == Qt::NoButton;
    if (event->buttons() == Qt::NoButton)
        m_pressedInside = false;
    emit mouseUp(pos, event->button());
    if (click)
        emit clicked();
}
