#pragma once

class QAbstractItemView;

// Lets only the left button reach a list's entries: Qt's item views choose
// an entry on a press of any button, and open one on a double-click of any.
// The right and the middle button then choose and open nothing, as on every
// other control of the window; the keyboard is left as it is.
void answerLeftButtonOnly(QAbstractItemView &list);
