#pragma once

#include <QImage>
#include <QString>

// A small proportional pixel font of our own, so that the lettering of the
// skin looks the same on every machine, whatever fonts it has installed.
// Capitals and digits are 7 pixels high; g, j, p, q and y reach 2 below.
namespace PixelFont {

constexpr int CapHeight = 7;

struct Style
{
    int scale = 1;     // each font pixel becomes a scale x scale block
    bool bold = false; // every stroke one pixel wider
    int tracking = 1;  // blank columns between letters, in font pixels
};

// Width in image pixels of `text` drawn in `style`.
int width(const QString &text, const Style &style = {});

// Draws `text` with its capitals' top-left corner at x, y, in an opaque
// colour, blending the alpha of `colour` if it has one.
void draw(QImage &image, int x, int y, const QString &text, QRgb colour, const Style &style = {});

// Draws `text` centred on the column cx.
void drawCentred(QImage &image, int cx, int y, const QString &text, QRgb colour, const Style &style = {});

} // namespace PixelFont
