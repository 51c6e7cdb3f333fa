#pragma once

#include <QPainterPath>
#include <QString>

// The wordmark's letters: straight strokes with cut corners, leaning forward.
// Only the letters of the program's name are drawn; others are left blank.
namespace LogoFont {

// `text` as one outline, its letters `unit` pixels high, centred on
// centreX with the letters' top edge at `top`.
QPainterPath path(const QString &text, double unit, double centreX, double top);

} // namespace LogoFont
