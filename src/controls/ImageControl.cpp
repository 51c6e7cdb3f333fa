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
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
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
    // A click is the left button's alone, as everywhere on the desktop: a
    // right or a middle button gives a mouse down and up but no click.
    const bool left = event->button() == Qt::LeftButton;
    const bool click = left && m_leftPressed && rect().contains(pos);
    if (left)
        m_leftPressed = false;
    emit mouseUp(pos, event->button());
    if (click)
        emit clicked();
}
