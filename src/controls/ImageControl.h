#pragma once

#include <QPixmap>
#include <QWidget>

// An image control: shows its picture unscaled from its corner and is exactly
// as large as it. Without a picture it draws nothing, yet still takes the
// pointer over its whole area. Disabled, it reports nothing. Positions are in
// pixels from its own corner; while a button is held the control keeps every
// move and the release, wherever the pointer goes.
class ImageControl : public QWidget
{
    Q_OBJECT
public:
    explicit ImageControl(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    // Where on the screen the pointer was at the last event reported. The
    // window system gives it directly, so it is right even while a move of
    // the window is still on its way.
    QPoint lastGlobalPos() const { return m_lastGlobalPos; }

signals:
    void mouseDown(QPoint pos, Qt::MouseButton button);
    void mouseMove(QPoint pos);
    void mouseUp(QPoint pos, Qt::MouseButton button);
    // The left button pressed and released over the control, after mouseUp.
    // Other buttons give mouseDown and mouseUp alone.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    QPoint m_lastGlobalPos;
    bool m_leftPressed = false;
};
