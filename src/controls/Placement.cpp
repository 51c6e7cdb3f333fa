/*
 * Sets controls' colours and stacks a parent's named children.
 */
#include "controls/Placement.h"

#include "controls/FindControl.h"

#include <QAbstractScrollArea>
#include <QPalette>
#include <QWidget>

void whiteOnBlack(QWidget *widget)
{
    QPalette palette = widget->palette();
    // Scroll areas, text boxes among them, draw their area in Base and Text; other controls fill
    // from Window once autofill is on.
    if (qobject_cast<QAbstractScrollArea *>(widget)) {
        palette.setColor(QPalette::Base, Qt::black);
        palette.setColor(QPalette::Text, Qt::white);
    } else {
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, Qt::white);
        widget->setBackgroundRole(QPalette::Window);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// For {"a", "b", "c"}: c, b, then a is raised, leaving a on top.
void stackTopDown(QWidget &parent, std::span<const char *const> topDown)
{
    // Raising puts a control on top of its siblings: the bottom one goes first.
    for (auto name = topDown.rbegin(); name != topDown.rend(); ++name)
        findControl<QWidget>(parent, *name, Qt::FindDirectChildrenOnly)->raise();
}
