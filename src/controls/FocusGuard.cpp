#include "controls/FocusGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

FocusGuard::FocusGuard(QWidget &window) : QObject(&window), m_window(window)
{
    // Hide events go to the control hidden and to each shown control inside
    // it, never to the window: the application's filter sees them all,
    // controls made later included.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    // A spontaneous Hide comes from the window system (the window minimised),
    // which leaves the controls as they are.
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType())
        controlHidden(static_cast<QWidget *>(watched));
    return false;
}

void FocusGuard::controlHidden(QWidget *control)
{
    // When the window itself goes, its focus waits for it to come back.
    if (control == &m_window || !m_window.isVisible() || !m_window.isAncestorOf(control))
        return;
    // The window's focus control, whether or not the window is active: it is
    // the one that takes the keys once the window is active again. Qt sends
    // the Hide event before it looks for another control to take the focus,
    // so once the window has it, Qt leaves it there.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus != &m_window && (focus == control || control->isAncestorOf(focus)))
        m_window.setFocus(Qt::OtherFocusReason);
}
