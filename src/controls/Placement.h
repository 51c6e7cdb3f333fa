#pragma once

#include <QRect>
#include <QString>

#include <span>

class QWidget;

// Layout figures are in twips, 15 to the pixel. A figure that is not a whole
// number of pixels goes to the nearest one.
constexpr int pixels(int twips)
{
    return (twips + 7) / 15;
}

// A place and size given in twips, left and top first.
constexpr QRect twips(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// Gives a new control its name and its place in its parent.
template <class T>
T *place(T *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// White text on black: a text box's own area, or a label's or check box's
// background. A check box keeps its indicator in the standard colours.
void whiteOnBlack(QWidget *widget);

// Raises the named children of parent, its direct children only, so that they
// lie in this order, the first on top, above every child not named. A name
// that is no child of parent is a programming error and ends the program,
// as findControl() does.
void stackTopDown(QWidget &parent, std::span<const char *const> topDown);
