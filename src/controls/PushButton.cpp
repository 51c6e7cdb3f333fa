#include "controls/PushButton.h"

#include <QKeyEvent>

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // One press for each stroke, as Space gives: a held key does not repeat it.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
