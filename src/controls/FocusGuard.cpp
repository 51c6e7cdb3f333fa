#include "controls/FocusGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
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
    // Show, Hide and key events go to the control itself, never to the
    // window: the application's filter sees them all, controls made later
    // included.
    QCoreApplication::instance()->installEventFilter(this);
}

void FocusGuard::holdKeysWhileShown(QWidget &panel, QWidget &first)
{
    m_holdingPanel = &panel;
    m_holdingFirst = &first;
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    switch (event->type()) {
    // A spontaneous Show or Hide comes from the window system (the window
    // minimised and restored), which leaves the controls as they are.
    case QEvent::Hide:
        if (!event->spontaneous())
            controlHidden(control);
        break;
    case QEvent::Show:
        if (!event->spontaneous())
            controlShown(control);
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Ctrl+Tab and Alt+Tab are no focus keys, for Qt either.
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (control == &m_window || belongsToWindow(control))) {
            moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

bool FocusGuard::belongsToWindow(const QWidget *control) const
{
    // When the window itself goes, or is not there yet, its focus waits for it.
    return control != &m_window && m_window.isVisible() && m_window.isAncestorOf(control);
}

void FocusGuard::controlHidden(QWidget *control)
{
    if (!belongsToWindow(control))
        return;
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
    if (control == m_holdingPanel && m_holdingFirst && canTakeTab(m_holdingFirst)) {
        m_holdingFirst->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A control shown in front may cover the one with the focus.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus != &m_window && isCovered(*focus))
        m_window.setFocus(Qt::OtherFocusReason);
}

void FocusGuard::moveFocus(bool forward)
{
    // Qt's own order, the window's focus chain, with what cannot be seen left out.
    QWidget *from = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
    const auto step = [forward](QWidget *w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *w = step(from); w && w != from; w = step(w)) {
        if (canTakeTab(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool FocusGuard::canTakeTab(const QWidget *control) const
{
    if ((control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || control->focusProxy()
        || !control->isVisible() || !control->isEnabled() || !belongsToWindow(control) || isCovered(*control))
        return false;
    const bool held = m_holdingPanel && m_holdingPanel->isVisible();
    return !held || m_holdingPanel->isAncestorOf(control);
}
