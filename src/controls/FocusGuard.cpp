#include "controls/FocusGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegion>
#include <QWidget>

bool isCovered(const QWidget &control)
{
    // What is left of the control, in its parent's coordinates, level by
    // level up to its window. A parent's children are stacked in the order
    // of its child list, the last on top.
    QRegion left(control.geometry());
    for (const QWidget *w = &control; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        left &= parent->rect();
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size() && !left.isEmpty(); ++i) {
            const auto *front = qobject_cast<const QWidget *>(siblings.at(i));
            if (front && !front->isWindow() && !front->isHidden()
                && !front->testAttribute(Qt::WA_TransparentForMouseEvents))
                left -= front->geometry();
        }
        if (left.isEmpty())
            return true;
        left.translate(parent->pos());
    }
    return false;
}

FocusGuard::FocusGuard(QWidget &window) : QObject(&window), m_window(window)
{
    // Show and Hide events go to the control itself, never to the window:
    // the application's filter sees them all, controls made later included.
    QCoreApplication::instance()->installEventFilter(this);
}

void FocusGuard::holdKeysWhileShown(QWidget &panel, QWidget &first)
{
    m_holdingPanel = &panel;
    m_holdingFirst = &first;
    m_holding = panel.isVisible();
    m_giveBackTo = nullptr;
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    // A spontaneous Show or Hide comes from the window system (the window
    // minimised and restored), which leaves the controls as they are.
    if (event->type() == QEvent::Hide && !event->spontaneous())
        controlHidden(control);
    else if (event->type() == QEvent::Show && !event->spontaneous())
        controlShown(control);
    return false;
}

bool FocusGuard::belongsToWindow(const QWidget *control) const
{
    // When the window itself goes, or is not there yet, its focus waits for it.
    return control != &m_window && m_window.isVisible() && m_window.isAncestorOf(control);
}

bool FocusGuard::inPanel(const QWidget *control) const
{
    return control && m_holdingPanel && (control == m_holdingPanel || m_holdingPanel->isAncestorOf(control));
}

void FocusGuard::controlHidden(QWidget *control)
{
    if (!belongsToWindow(control))
        return;
    if (control == m_holdingPanel && m_holding) {
        panelHidden();
        return;
    }
    // The window's focus control, whether or not the window is active: it is
    // the one that takes the keys once the window is active again. Qt sends
    // the Hide event before it looks for another control to take the focus,
    // so once the window has it, Qt leaves it there.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus != &m_window && (focus == control || control->isAncestorOf(focus)))
        m_window.setFocus(Qt::OtherFocusReason);
}

void FocusGuard::controlShown(QWidget *control)
{
    if (!belongsToWindow(control))
        return;
    if (!m_holding && inPanel(control) && m_holdingPanel->isVisible())
        panelShowing();
    if (control == m_holdingPanel && m_holdingFirst && canTakeTab(m_holdingFirst)) {
        m_holdingFirst->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A control shown in front may cover the one with the focus.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus != &m_window && isCovered(*focus))
        m_window.setFocus(Qt::OtherFocusReason);
}

void FocusGuard::panelShowing()
{
    // The panel's controls get their Show events before the panel gets its
    // own, and the first of them already covers the control with the focus,
    // which then loses it: the control to give it back to is taken here, at
    // the first Show event of the panel or of a control in it.
    m_holding = true;
    QWidget *focus = m_window.focusWidget();
    m_giveBackTo = focus != &m_window && !inPanel(focus) ? focus : nullptr;
}

void FocusGuard::panelHidden()
{
    m_holding = false;
    QWidget *back = m_giveBackTo;
    m_giveBackTo = nullptr;
    // A control that the user chose outside the panel meanwhile keeps it.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus != &m_window && !inPanel(focus))
        return;
    // Otherwise the control in the panel that has it gets its own Hide event
    // next, and controlHidden() gives the focus to the window.
    if (back && canBeSeen(back))
        back->setFocus(Qt::OtherFocusReason);
}

bool FocusGuard::moveFocus(bool next)
{
    // Qt's own order, the window's focus chain, with what cannot be seen left out.
    QWidget *from = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
    const auto step = [next](QWidget *w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *w = step(from); w && w != from; w = step(w)) {
        if (canTakeTab(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

bool FocusGuard::canBeSeen(const QWidget *control) const
{
    return control->isVisible() && control->isEnabled() && belongsToWindow(control) && !isCovered(*control);
}

bool FocusGuard::canTakeTab(const QWidget *control) const
{
    if ((control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || control->focusProxy() || !canBeSeen(control))
        return false;
    const bool held = m_holdingPanel && m_holdingPanel->isVisible();
    return !held || m_holdingPanel->isAncestorOf(control);
}
