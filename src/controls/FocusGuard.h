#pragma once

#include <QObject>

class QWidget;

// Keeps the keyboard focus off hidden controls. Qt moves the focus off a
// widget that is hidden only when a shown one can take it; otherwise the
// focus stays where it was, and keys keep editing a box that cannot be seen
// or pressing a button that cannot be seen. Whenever a control of the window
// is hidden while it, or a control inside it, has the focus, the guard gives
// the focus to the window itself: keys then reach nothing until the user
// clicks or tabs to a shown control.
class FocusGuard : public QObject
{
    Q_OBJECT
public:
    // Watches every control of the window, present and future.
    explicit FocusGuard(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controlHidden(QWidget *control);

    QWidget &m_window;
};
