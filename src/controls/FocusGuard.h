#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the keyboard off the controls of a window that the user cannot see:
// hidden ones, and shown ones that lie whole under other controls in front of
// them (a panel shown over another).
//
// Qt moves the focus off a widget that is hidden only when a shown one can
// take it, and knows nothing of covered ones; otherwise the focus stays where
// it was, and keys keep editing a box that cannot be seen or pressing a
// button that cannot be seen. Whenever the control with the focus, or a
// control around it, is hidden, or a control shown in front of it leaves it
// covered, the guard gives the focus to the window itself: keys then reach
// nothing until the user clicks or tabs to a control that can be seen. It
// looks for a cover only when a control is shown: nothing in the window
// moves or raises a control after start, so only a show can cover one.
//
// Every move of the focus along the window's chain (Tab, Shift+Tab, the arrow
// keys on a button, a disabled control passing the focus on) reaches the
// window's QWidget::focusNextPrevChild(), as each control hands the move up
// to its window. The window hands it on to moveFocus(), which goes only to
// controls that can be seen.
class FocusGuard : public QObject
{
    Q_OBJECT
public:
    // Watches every control of the window, present and future.
    explicit FocusGuard(QWidget &window);

    // While panel is shown it holds the keyboard, as a dialog would: showing
    // it gives the focus to first, and the focus moves round the panel's own
    // controls only. Hidden again, it gives the focus back to the control
    // that had it before, if that one can still be seen, otherwise to the
    // window.
    void holdKeysWhileShown(QWidget &panel, QWidget &first);

    // The next (or previous) control in the window's focus chain that can be
    // seen takes the focus; with none, it stays where it is. Always true: the
    // move is done, and a Tab key types nothing.
    bool moveFocus(bool next);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(const QWidget *control) const;
    void controlHidden(QWidget *control);
    void controlShown(QWidget *control);
    void panelShowing();
    void panelHidden();
    bool canBeSeen(const QWidget *control) const;
    bool canTakeTab(const QWidget *control) const;
    bool inPanel(const QWidget *control) const;

    QWidget &m_window;
    QPointer<QWidget> m_holdingPanel;
    QPointer<QWidget> m_holdingFirst;
    // Whether the holding panel is shown, as far as the guard has seen.
    bool m_holding = false;
    // The control that had the focus when the holding panel came.
    QPointer<QWidget> m_giveBackTo;
};

// Whether no point of a shown control can be seen or clicked: every point of
// it lies outside its parents or under shown controls stacked in front of it
// or of a parent of it. Controls that let the pointer through do not cover.
bool isCovered(const QWidget &control);
