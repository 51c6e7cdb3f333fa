#pragma once

#include <QObject>
#include <QString>

// A control of the window, found by its objectName at any depth (or among its
// direct children only). A missing name, or a control of another kind, is a
// programming error and ends the program at once, in release builds too.
template <class T>
T *findControl(const QObject &form, const char *name, Qt::FindChildOptions depth = Qt::FindChildrenRecursively)
{
    T *found = form.findChild<T *>(QString::fromLatin1(name), depth);
    if (!found)
        qFatal("The window has no control %s of the kind asked for", name);
    return found;
}
