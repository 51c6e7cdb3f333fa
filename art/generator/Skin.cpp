/*
 * Draws every picture of a handheld-gadget skin with Raster masks and PixelFont lettering: the
 * case, section tiles in three looks, two screen pictures, the small button in two states and a
 * 16-colour icon. drawCase lays down the case once in a fixed order, and caseWithoutTiles keeps
 * that result for all later calls. windowWithTiles copies it and draws each section tile in the
 * requested look. sectionPicture crops one tile from such a window, and composeWindow builds a
 * whole preview from the same pictures. allPictures names each picture for output.
 */
#include "Skin.h"

#include "LogoFont.h"
#include "PixelFont.h"
#include "Raster.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

using Raster::Mask;

namespace Skin {
namespace {

// The gadget's colours.
constexpr QRgb Black = 0xff000000;
// All colours here are opaque, so filling with one at full coverage replaces the pixel. alpha()
// gives a translucent copy when one is needed.
constexpr QRgb CaseTop = 0xff30363d;
constexpr QRgb CaseBottom = 0xff22272c;
constexpr QRgb CaseEdge = 0xff0b0d0f;
constexpr QRgb BezelTop = 0xff171b1f;
constexpr QRgb BezelBottom = 0xff0f1215;
constexpr QRgb ScreenEdge = 0xff060708;
constexpr QRgb SocketFloor = 0xff15181b;
constexpr QRgb Engraving = 0xff9ba6ae;
constexpr QRgb EngravingShadow = 0xff101315;

constexpr QRgb Cyan = 0xff3fd8e8;
constexpr QRgb CyanBright = 0xffc8f8ff;
constexpr QRgb CyanDim = 0xff1d6f7a;
constexpr QRgb CyanDark = 0xff0c3a43;
constexpr QRgb Amber = 0xffffb13b;
constexpr QRgb Green = 0xff63e08a;
constexpr QRgb TextDim = 0xff6f8a92;
constexpr QRgb TextPale = 0xffa9bcc2;
constexpr QRgb White = 0xffffffff;

QRgb alpha(QRgb c, int a)
{
    return Raster::withAlpha(c, a);
}

// The radius is in pixels and is used for both axes of every corner.
QPainterPath roundRect(double x, double y, double w, double h, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// Flat caps by default, so stroked lines end exactly at their endpoints. Miter joins keep the
// icons' corners square.
QPainterPath strokeOf(const QPainterPath &path, double width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(path);
}

QPainterPath line(double x0, double y0, double x1, double y1)
{
    QPainterPath path(QPointF(x0, y0));
    path.lineTo(x1, y1);
    return path;
}

// A shader running from `top` at row y0 to `bottom` at row y1.
Raster::Shader vertical(QRgb top, QRgb bottom, int y0, int y1)
{
    // t is (y - y0) / (y1 - y0) and mix clamps it. Rows above y0 get `top`, rows below y1 get
    // `bottom`, and y = 12 between 3 and 20 gives t of about 0.53.
    return [=](int, int y) { return Raster::mix(top, bottom, double(y - y0) / double(y1 - y0)); };
}

// Letters pressed into the case: pale ink over a dark line below.
void engrave(QImage &image, int x, int y, const QString &text, const PixelFont::Style &style = {})
{
    // The shadow goes one row lower and first, so the pale ink covers it everywhere except a dark
    // line under each stroke.
    PixelFont::draw(image, x, y + 1, text, EngravingShadow, style);
    PixelFont::draw(image, x, y, text, Engraving, style);
}

QImage crop(const QImage &image, const QRect &rect)
{
    return image.copy(rect);
}

// ---------------------------------------------------------------- the case

void drawCaseSurface(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Dividing by h - 1 makes the first row exactly CaseTop and the last exactly CaseBottom.
        const QRgb base = Raster::mix(CaseTop, CaseBottom, double(y) / double(h - 1));
        for (int x = 0; x < w; ++x) {
            // A fine grain over a coarser mottle, with a few bright and dark
            // flecks: the feel of a bead-blasted metal case.
            int d = (Raster::noise(x, y, 11) - 128) / 43;
            // x / 3 and y / 3 make each 3x3 block share one value, adding -2..1.
            d += (Raster::noise(x / 3, y / 3, 23) - 128) / 64;
            const int fleck = Raster::noise(x, y, 37);
            // Flecks come from a separate seed: 4 of the 256 values brighten by 7 and 3 of them
            // darken by 6.
            if (fleck > 251)
                d += 7;
            else if (fleck < 3)
                d -= 6;
            line[x] = Raster::lighter(base, d);
        }
    }

    // The case's rounded outline and a bevel catching light from the top left.
    const int W = image.width();
    const int H = image.height();
    // 255 minus the plate's coverage is the area outside its rounded corners. That area is painted
    // CaseEdge so the corners look cut.
    const Mask plate = Raster::coverage(roundRect(0, 0, W, H, 7), W, H);
    Mask outside(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            outside.ref(x, y) = 255 - plate.at(x, y);
    Raster::fill(image, outside, CaseEdge);

    // Rounded rectangles each one pixel further in. minus of neighbouring pairs gives rings one
    // pixel wide.
    const Mask inner1 = Raster::coverage(roundRect(1, 1, W - 2, H - 2, 6), W, H);
    const Mask inner2 = Raster::coverage(roundRect(2, 2, W - 4, H - 4, 5), W, H);
    const Mask inner3 = Raster::coverage(roundRect(3, 3, W - 6, H - 6, 4), W, H);
    // t runs from 0 at the top-left to about 1 at the bottom-right. Below 0.5 the ring is lit
    // white, above it shaded black at 1.4 times the strength. With strength 70, t = 0.25 gives
    // white 35 and t = 0.75 gives black 49.
    auto bevel = [W, H](int strength) {
        return [=](int x, int y) {
            const double t = (double(x) / W + double(y) / H) / 2.0;
            return t < 0.5 ? alpha(White, int(strength * (1.0 - 2.0 * t) + 0.5))
                           : alpha(Black, int(strength * 1.4 * (2.0 * t - 1.0) + 0.5));
        };
    };
    Raster::fill(image, Raster::minus(plate, inner1), alpha(CaseEdge, 255));
    Raster::fill(image, Raster::minus(inner1, inner2), bevel(70));
    Raster::fill(image, Raster::minus(inner2, inner3), bevel(28));
}

void drawScrew(QImage &image, double cx, double cy)
{
    const int W = image.width();
    const int H = image.height();
    // Two discs offset vertically, with the dark one painted second. Only a lower crescent of the
    // white stays visible, which makes a lit lower rim and a shadowed upper one under the head.
    Raster::fillPath(image, circle(cx, cy + 0.6, 3.9), alpha(White, 40));
    Raster::fillPath(image, circle(cx, cy - 0.4, 3.9), alpha(Black, 150));
    Raster::fillPath(image, circle(cx, cy, 3.4), vertical(0xff69727b, 0xff2b3137, int(cy - 3), int(cy + 3)));
    // A cross-head recess.
    QPainterPath cross = strokeOf(line(cx - 2.2, cy - 2.2, cx + 2.2, cy + 2.2), 1.1);
    // Both diagonals go into one path and one mask, so the crossing point is blended once.
    cross.addPath(strokeOf(line(cx - 2.2, cy + 2.2, cx + 2.2, cy - 2.2), 1.1));
    const Mask crossMask = Raster::coverage(cross, W, H);
    Raster::fill(image, crossMask, alpha(0xff0e1012, 220));
}

void drawGrips(QImage &image)
{
    // Ridges along both sides where the thumbs hold the gadget.
    for (int y = 64; y <= 336; y += 6) {
        for (const int left : {7, 307}) {
            for (int x = left; x < left + 11; ++x) {
                const int edge = (x == left || x == left + 10) ? 128 : 255;
                Raster::blendPixel(image, x, y, alpha(Black, 120), edge);
                Raster::blendPixel(image, x, y + 1, alpha(Black, 60), edge);
                Raster::blendPixel(image, x, y + 2, alpha(White, 34), edge);
            }
        }
    }
}

void drawBezel(QImage &image)
{
    const int W = image.width();
    const int H = image.height();
    const QRect s = ScreenRect;
    // The case slopes down into the bezel: shade above, light below.
    const QRectF outer(s.left() - 7, s.top() - 7, s.width() + 14, s.height() + 14);
    Raster::fillPath(image, roundRect(outer.x(), outer.y(), outer.width(), outer.height(), 8),
                     [&](int, int y) {
                         const double t = (y - outer.top()) / outer.height();
                         return Raster::mix(alpha(Black, 170), alpha(White, 60), t);
                     });
    // One pixel in, so only a one-pixel ring of the slope shows around the bezel.
    const QRectF bezel = outer.adjusted(1, 1, -1, -1);
    Raster::fillPath(image, roundRect(bezel.x(), bezel.y(), bezel.width(), bezel.height(), 7),
                     vertical(BezelTop, BezelBottom, int(bezel.top()), int(bezel.bottom())));
    // A faint sheen on the glass of the bezel's upper half.
    const Mask bezelMask =
        Raster::coverage(roundRect(bezel.x(), bezel.y(), bezel.width(), bezel.height(), 7), W, H);
    Mask sheen(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (x + y < 150 && bezelMask.at(x, y) > 0)
                sheen.ref(x, y) = bezelMask.at(x, y) * (150 - x - y) / 150;
    Raster::fill(image, sheen, alpha(White, 26));

    // An opaque one-pixel ring, then the screen itself in black over its inside.
    Raster::blendRect(image, s.left() - 1, s.top() - 1, s.width() + 2, s.height() + 2, ScreenEdge);
    Raster::blendRect(image, s.left(), s.top(), s.width(), s.height(), Black);
}

void drawTopStrip(QImage &image)
{
    PixelFont::Style brand;
    brand.bold = true;
    brand.tracking = 3;
    engrave(image, ScreenRect.left() + 1, 5, QStringLiteral("KELTAB"), brand);

    // A speaker grille at the right.
    for (int i = 0; i < 8; ++i) {
        // Eight slots 4 pixels apart, leftwards from near the screen's right edge. Each slot is a
        // dark column with a half-dark neighbour on rows 5–10 and a faint light lip on row 11.
        const int x = ScreenRect.right() - 2 - i * 4;
        for (int y = 5; y <= 10; ++y) {
            Raster::blendPixel(image, x, y, alpha(Black, 190));
            Raster::blendPixel(image, x + 1, y, alpha(Black, 90));
        }
        Raster::blendPixel(image, x, 11, alpha(White, 36));
        Raster::blendPixel(image, x + 1, 11, alpha(White, 24));
    }

    // The power lamp, dark while the screen is off.
    const double lx = 162.5;
    Raster::fillPath(image, circle(lx, 8.5, 3.2), alpha(Black, 160));
    Raster::fillPath(image, circle(lx, 8.5, 2.3), vertical(0xff4a1c17, 0xff1d0b09, 6, 11));
    Raster::fillPath(image, circle(lx - 0.8, 7.6, 0.9), alpha(White, 90));
}

void drawSocket(QImage &image, int left)
{
    const int top = SmallButtonTop;
    const int size = SmallButtonSize.width();
    // A square well: shadowed at its top edge, lit at its lower edge.
    Raster::fillPath(image, roundRect(left - 4, top - 4, size + 8, size + 8, 6),
                     [=](int, int y) {
                         const double t = double(y - (top - 4)) / double(size + 8);
                         return Raster::mix(alpha(Black, 200), alpha(White, 70), t);
                     });
    Raster::fillPath(image, roundRect(left - 3, top - 3, size + 6, size + 6, 5), SocketFloor);
    // The floor under the button is plain, so the button pictures meet it.
    Raster::blendRect(image, left, top, size, size, SocketFloor);
    // A soft shadow of the well's rim on the floor's upper margin.
    for (int x = left - 2; x < left + size + 2; ++x) {
        Raster::blendPixel(image, x, top - 3, alpha(Black, 120));
        Raster::blendPixel(image, x, top - 2, alpha(Black, 60));
    }
}

void drawSmallButtonLabels(QImage &image)
{
    for (int i = 0; i < 3; ++i) {
        const int left = SmallButtonLefts[std::size_t(i)];
        drawSocket(image, left);
        // 7 pixels past the button is 3 pixels past the well's edge; the label sits 8 rows below
        // the button's top.
        engrave(image, left + SmallButtonSize.width() + 7, SmallButtonTop + 8,
                QString::fromLatin1(SmallButtonNames[std::size_t(i)]));
    }
}

// ---------------------------------------------------------- section icons

QPainterPath notesIcon()
{
    // A page with a turned-down corner and three lines of writing.
    QPainterPath page;
    // The icons are drawn about the origin; drawTile moves them to the tile's centre.
    page.moveTo(-7, -9);
    page.lineTo(2, -9);
    page.lineTo(7, -4);
    page.lineTo(7, 9);
    page.lineTo(-7, 9);
    page.closeSubpath();
    QPainterPath icon = strokeOf(page, 2);
    QPainterPath fold(QPointF(2, -9));
    fold.lineTo(2, -4);
    fold.lineTo(7, -4);
    icon.addPath(strokeOf(fold, 1.6));
    icon.addRect(-4, -2, 8, 2);
    icon.addRect(-4, 2, 8, 2);
    icon.addRect(-4, 6, 5, 2);
    return icon;
}

QPainterPath assetsIcon()
{
    // A briefcase.
    QPainterPath icon = strokeOf(roundRect(-10, -4, 20, 14, 2.5), 2);
    icon.addPath(strokeOf(roundRect(-4, -8, 8, 5, 1.5), 2));
    icon.addRect(-10, 1, 20, 2);
    icon.addRect(-2, 0, 4, 4);
    return icon;
}

QPainterPath statsIcon()
{
    // Rising bars on a base line.
    QPainterPath icon;
    // The bars all end at y = 7 and the base starts at 8, leaving a one-pixel gap between them.
    icon.addRect(-10, 8, 21, 2);
    icon.addRect(-8, 1, 4, 6);
    icon.addRect(-2, -4, 4, 11);
    icon.addRect(4, -9, 4, 16);
    return icon;
}

QPainterPath gearIcon()
{
    // A cog with eight teeth and a hole at its hub.
    QPainterPath icon;
    const int teeth = 8;
    const double outer = 10.0;
    const double root = 7.4;
    for (int i = 0; i < teeth * 4; ++i) {
        const double step = 2.0 * M_PI / (teeth * 4);
        // Each tooth: rise, top, fall, valley, a quarter of its pitch each.
        const double a = i * step - M_PI / 2.0 - step * 1.5;
        const int phase = i % 4;
        const double r0 = (phase == 1 || phase == 2) ? outer : root;
        const double r1 = (phase == 0 || phase == 1) ? outer : root;
        const QPointF p0(r0 * std::cos(a), r0 * std::sin(a));
        const QPointF p1(r1 * std::cos(a + step), r1 * std::sin(a + step));
        if (i == 0)
            icon.moveTo(p0);
        else
            icon.lineTo(p0);
        icon.lineTo(p1);
    }
    icon.closeSubpath();
    icon.addEllipse(QPointF(0, 0), 3.4, 3.4);
    // Odd-even filling turns the hub circle into a hole; rollIcon's pips are made holes the same
    // way.
    icon.setFillRule(Qt::OddEvenFill);
    return icon;
}

QPainterPath rollIcon()
{
    // A die showing five.
    QPainterPath icon = roundRect(-9, -9, 18, 18, 4);
    for (const QPointF &p : {QPointF(-4.5, -4.5), QPointF(4.5, -4.5), QPointF(0, 0),
                             QPointF(-4.5, 4.5), QPointF(4.5, 4.5)})
        icon.addEllipse(p, 1.9, 1.9);
    icon.setFillRule(Qt::OddEvenFill);
    return icon;
}

QPainterPath sectionIcon(int section)
{
    switch (section) {
    case 0: return notesIcon();
    case 1: return assetsIcon();
    case 2: return statsIcon();
    case 3: return gearIcon();
    // Every section number other than 0–3 gets the die.
    default: return rollIcon();
    }
}

// The tile of one section at the foot of the screen. Drawn on a copy of the
// button's own rectangle of the window, so each mask is only that large.
void drawTile(QImage &window, int section, ButtonState look)
{
    const QRect button = sectionButtonRect(section);
    // The button's rectangle is copied from the window, so every mask here is button-sized and
    // uses local coordinates. The loop at the end writes the whole rectangle back.
    QImage image = window.copy(button);
    const int W = image.width();
    const int H = image.height();
    const QRectF tile(2, 1, 47, 43);
    const QPainterPath tilePath = roundRect(tile.x(), tile.y(), tile.width(), tile.height(), 5);
    const QPainterPath innerPath =
        roundRect(tile.x() + 1, tile.y() + 1, tile.width() - 2, tile.height() - 2, 4);
    const Mask tileMask = Raster::coverage(tilePath, W, H);
    const Mask innerMask = Raster::coverage(innerPath, W, H);
    // Rounded rectangles of radius 5 and 4 one pixel apart leave a one-pixel rim.
    const Mask rim = Raster::minus(tileMask, innerMask);

    // A pressed tile sinks: its content moves one pixel down and right.
    const int shift = look == ButtonState::On ? 1 : 0;
    const int cx = 25 + shift;
    const int cy = 16 + shift;

    // These defaults are the Off colours; Over and On replace them below.
    QRgb iconColour = 0xff41555d;
    QRgb labelColour = 0xff6b7a81;
    QRgb lampColour = 0xff1a2226;
    switch (look) {
    case ButtonState::Off:
        Raster::fill(image, innerMask, 0xff080b0d);
        Raster::fill(image, rim, 0xff1c2529);
        break;
    case ButtonState::Over:
        Raster::fill(image, innerMask, vertical(0xff0f1d22, 0xff08090a, 1, 44));
        Raster::fill(image, rim, 0xff2fb7c7);
        iconColour = Cyan;
        labelColour = 0xffe6fbff;
        lampColour = CyanDim;
        break;
    case ButtonState::On: {
        Raster::fill(image, innerMask, vertical(0xff061c22, 0xff10414b, 1, 44));
        // Shade along the upper and left inside edges, as of a key pushed in.
        const Mask sunk = Raster::minus(innerMask, Raster::shifted(innerMask, 2, 2));
        Raster::fill(image, sunk, alpha(Black, 150));
        const Mask sunkSoft = Raster::minus(innerMask, Raster::shifted(innerMask, 4, 4));
        Raster::fill(image, sunkSoft, alpha(Black, 60));
        Raster::fill(image, rim, 0xff6ae9f6);
        iconColour = CyanBright;
        labelColour = White;
        lampColour = 0xff7ff0fb;
        break;
    }
    }

    const QPainterPath iconPath = QTransform::fromTranslate(cx, cy).map(sectionIcon(section));
    const Mask iconMask = Raster::coverage(iconPath, W, H);
    if (look != ButtonState::Off) {
        // The blurred icon is boosted to 170% so its core saturates, then clipped to the tile's
        // inside so the glow never reaches the rim. It is drawn before the icon so the icon stays
        // on top.
        const Mask glow = Raster::intersect(Raster::scaled(Raster::blurred(iconMask, 2), 170),
                                            innerMask);
        Raster::fill(image, glow, alpha(Cyan, look == ButtonState::On ? 150 : 110));
    }
    Raster::fill(image, iconMask, iconColour);

    PixelFont::drawCentred(image, cx + 1, 30 + shift,
                           QString::fromLatin1(SectionNames[std::size_t(section)]), labelColour);
    // A 13-pixel lamp line from cx - 6 to cx + 6, centred under the icon. Like the label, it moves
    // with the pressed shift.
    Raster::blendRect(image, cx - 6, 40 + shift, 13, 1, lampColour);

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            window.setPixel(button.left() + x, button.top() + y, image.pixel(x, y));
}

// The case, bezel, sockets and labels, with the screen left black.
QImage drawCase()
{
    // The order matters: the surface is opaque and comes first, and the screws come last so they
    // lie over everything else. The .5 coordinates put the screws' centres on pixel centres.
    QImage image = Raster::blank(WindowSize.width(), WindowSize.height(), CaseTop);
    drawCaseSurface(image);
    drawGrips(image);
    drawBezel(image);
    drawTopStrip(image);
    drawSmallButtonLabels(image);
    drawScrew(image, 11.5, 8.5);
    drawScrew(image, 313.5, 8.5);
    drawScrew(image, 11.5, 440.5);
    drawScrew(image, 313.5, 440.5);

    // A faint rule parts the section row from the screen above it.
    for (int x = ScreenRect.left() + 6; x < ScreenRect.right() - 5; ++x) {
        // Alpha rises over 40 pixels from each end: 20 pixels in, fade is 20 and alpha is 255 * 20
        // / 40 = 127.
        const int fade = std::min({x - (ScreenRect.left() + 6), ScreenRect.right() - 6 - x, 40});
        Raster::blendPixel(image, x, SectionButtonTop - 2, alpha(CyanDark, 255 * fade / 40));
    }
    return image;
}

const QImage &caseWithoutTiles()
{
    // A function-local static, built on the first call and returned unchanged after that.
    static const QImage image = drawCase();
    return image;
}

QImage windowWithTiles(const std::array<ButtonState, SectionCount> &looks)
{
    QImage image = caseWithoutTiles();
    // Tiles are drawn in index order, so where button rectangles overlap the later tile covers the
    // earlier one.
    for (int i = 0; i < SectionCount; ++i)
        drawTile(image, i, looks[std::size_t(i)]);
    return image;
}

// --------------------------------------------------------- screen pictures

void drawLogo(QImage &image, double centreX, double top, double unit)
{
    const int W = image.width();
    const int H = image.height();
    const QPainterPath word = LogoFont::path(QStringLiteral("KELTAB"), unit, centreX, top);
    const Mask mask = Raster::coverage(word, W, H);
    const QRectF box = word.boundingRect();
    // The chrome's sharp horizon sits at 56% of the word's height.
    const double horizon = box.top() + box.height() * 0.56;

    // A wide teal halo, then a tighter brighter one, both under the letters.
    Raster::fill(image, Raster::scaled(Raster::blurred(mask, 5), 90), alpha(0xff1aa9bd, 150));
    Raster::fill(image, Raster::scaled(Raster::blurred(mask, 2), 120), alpha(Cyan, 120));
    // Chrome: pale above a sharp horizon, deep cyan below it rising to light.
    Raster::fill(image, mask, [=](int, int y) {
        // y + 0.5 samples at the pixel's centre.
        const double yy = y + 0.5;
        if (yy < horizon) {
            const double t = (yy - box.top()) / (horizon - box.top());
            return Raster::mix(0xfff6feff, 0xff8fe6f2, t);
        }
        const double t = (yy - horizon) / (box.bottom() - horizon);
        return Raster::mix(0xff137f8f, 0xff7ff0fb, t);
    });
}

void drawFloorGrid(QImage &image, int horizon)
{
    const int W = image.width();
    const int H = image.height();
    const double vx = W / 2.0;
    QPainterPath grid;
    for (int i = -12; i <= 12; ++i) {
        const double bottomX = vx + i * 34.0;
        grid.addPath(strokeOf(line(vx + i * 4.0, horizon, bottomX, H + 40), 1.0));
    }
    // Cross lines drawing apart towards the viewer; the nearest to the
    // horizon are left out, where they would only blur into a band.
    for (int k = 2; k <= 12; ++k) {
        // Spacing grows by 1.42 each step. k = 2 puts a line about 3 pixels below the horizon, and
        // k = 12 about 199 pixels below it.
        const double y = horizon + 3.0 * (std::pow(1.42, k) - 1.0);
        if (y >= H)
            break;
        // The 0.5 offset centres each one-pixel line on a pixel row.
        grid.addPath(strokeOf(line(0, y + 0.5, W, y + 0.5), 1.0));
    }
    Mask mask = Raster::coverage(grid, W, H);
    // Clears everything above the horizon, where stroke widths and antialiasing would otherwise
    // reach.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (y < horizon)
                mask.ref(x, y) = 0;
    Raster::fill(image, mask, [=](int x, int y) {
        const double depth = double(y - horizon) / double(H - horizon);
        const double side = std::abs(x - vx) / vx;
        // Alpha grows with depth and weakens towards the sides. At the bottom centre it is 230,
        // and at the bottom edges 125.
        const int a = int(20 + 210 * std::pow(depth, 0.8) * (1.0 - 0.5 * side));
        return alpha(0xff1c8e9c, std::clamp(a, 0, 255));
    });
    // The horizon itself glows.
    for (int x = 0; x < W; ++x) {
        const double side = std::abs(x + 0.5 - vx) / vx;
        Raster::blendPixel(image, x, horizon, alpha(Cyan, int(200 * (1.0 - side * side))));
        Raster::blendPixel(image, x, horizon - 1, alpha(Cyan, int(60 * (1.0 - side * side))));
    }
}

// Small arrows at the picture's foot that point to the section buttons.
void drawPointers(QImage &image)
{
    for (int i = 0; i < SectionCount; ++i) {
        // Each arrow is centred on its section button and moved into the screen picture's
        // coordinates; it points down over rows 294–299.
        const double x = SectionButtonLefts[std::size_t(i)] + 25.5 - ScreenPicturePlace.x();
        QPainterPath arrow;
        arrow.moveTo(x - 4, 294);
        arrow.lineTo(x + 4, 294);
        arrow.lineTo(x, 299);
        arrow.closeSubpath();
        Raster::fillPath(image, arrow, Cyan);
    }
}

void drawRule(QImage &image, int y, int halfWidth)
{
    const int cx = image.width() / 2;
    for (int x = cx - halfWidth; x <= cx + halfWidth; ++x) {
        const int d = std::abs(x - cx);
        // A gap of 6 pixels each side of the centre is left for the diamond. The line fades from
        // about 243 next to the gap to 55 at the ends.
        if (d < 6)
            continue;
        Raster::blendPixel(image, x, y, alpha(CyanDim, 255 - 200 * d / halfWidth));
    }
    QPainterPath diamond;
    // The diamond is centred on pixel (cx, y)'s centre, 3 pixels to each point.
    diamond.moveTo(cx + 0.5, y - 2.5);
    diamond.lineTo(cx + 3.5, y + 0.5);
    diamond.lineTo(cx + 0.5, y + 3.5);
    diamond.lineTo(cx - 2.5, y + 0.5);
    diamond.closeSubpath();
    Raster::fillPath(image, diamond, Cyan);
}

void drawFrame(QImage &image, const QRect &r, QRgb colour)
{
    // QRect's right() and bottom() are the last pixels inside, so the frame lies within r.
    Raster::blendRect(image, r.left(), r.top(), r.width(), 1, colour);
    Raster::blendRect(image, r.left(), r.bottom(), r.width(), 1, colour);
    Raster::blendRect(image, r.left(), r.top(), 1, r.height(), colour);
    Raster::blendRect(image, r.right(), r.top(), 1, r.height(), colour);
}

void drawCaption(QImage &image, int x, int y, const QString &text)
{
    PixelFont::Style style;
    style.tracking = 2;
    PixelFont::draw(image, x, y, text, TextDim, style);
}

void drawMeter(QImage &image, int x, int y, int w, int h, int percent, QRgb colour)
{
    drawFrame(image, QRect(x, y, w, h), CyanDim);
    // The bar sits 2 pixels inside the frame. Each column's shade runs over the full inner width,
    // so a partial bar stops at a mid-tone: w = 190 at 34% fills 63 of its 186 columns.
    const int inner = (w - 4) * percent / 100;
    for (int i = 0; i < inner; ++i) {
        const QRgb c = Raster::mix(Raster::lighter(colour, -60), colour, double(i) / (w - 4));
        Raster::blendRect(image, x + 2 + i, y + 2, 1, h - 4, c);
    }
}

} // namespace

QRect sectionButtonRect(int section)
{
    // section must index the layout arrays, since std::array's [] does no checking; the same holds
    // in smallButtonRect.
    return QRect(QPoint(SectionButtonLefts[std::size_t(section)], SectionButtonTop), SectionButtonSize);
}

QRect smallButtonRect(int button)
{
    return QRect(QPoint(SmallButtonLefts[std::size_t(button)], SmallButtonTop), SmallButtonSize);
}

QImage background()
{
    std::array<ButtonState, SectionCount> looks;
    looks.fill(ButtonState::Off);
    return windowWithTiles(looks);
}

QImage sectionPicture(int section, ButtonState look)
{
    std::array<ButtonState, SectionCount> looks;
    looks.fill(ButtonState::Off);
    looks[std::size_t(section)] = look;
    // The whole window is drawn with only this tile changed, then cropped. Any overlapping
    // neighbour is therefore shown in its Off look.
    return crop(windowWithTiles(looks), sectionButtonRect(section));
}

QImage titleScreen()
{
    QImage image = Raster::blank(ScreenPictureSize.width(), ScreenPictureSize.height(), Black);
    const int horizon = 222;
    // The grid goes first on the black picture; the lettering and logo above it are drawn over the
    // glow.
    drawFloorGrid(image, horizon);

    PixelFont::Style small;
    small.tracking = 2;
    PixelFont::drawCentred(image, image.width() / 2, 40, QStringLiteral("QV  HANDHELD"), CyanDim, small);

    drawLogo(image, image.width() / 2.0, 70, 37);

    PixelFont::Style tag;
    tag.tracking = 3;
    PixelFont::drawCentred(image, image.width() / 2, 136, QStringLiteral("CHARACTER RECORD"), TextPale, tag);
    drawRule(image, 154, 96);

    PixelFont::drawCentred(image, image.width() / 2 + 1, 178, QStringLiteral("Open a record, or choose"), TextDim);
    PixelFont::drawCentred(image, image.width() / 2 + 1, 189, QStringLiteral("a section below"), TextDim);

    drawPointers(image);
    return image;
}

QImage statusScreen()
{
    QImage image = Raster::blank(ScreenPictureSize.width(), ScreenPictureSize.height(), Black);
    const int W = image.width();

    // Title bar.
    Raster::blendRect(image, 6, 6, W - 12, 15, Cyan);
    PixelFont::Style bold;
    bold.bold = true;
    bold.tracking = 2;
    PixelFont::draw(image, 11, 10, QStringLiteral("STATUS"), Black, bold);
    PixelFont::draw(image, W - 11 - PixelFont::width(QStringLiteral("21:47"), bold), 10,
                    QStringLiteral("21:47"), Black, bold);

    PixelFont::Style big;
    big.scale = 2;

    // Power cell.
    drawCaption(image, 10, 32, QStringLiteral("POWER CELL"));
    drawFrame(image, QRect(10, 44, 96, 18), CyanDim);
    // A 3-pixel nub on the cell's right end. Four of the five 16-pixel segments are lit.
    Raster::blendRect(image, 106, 49, 3, 8, CyanDim);
    for (int i = 0; i < 5; ++i) {
        const QRgb c = i < 4 ? Cyan : 0xff12353b;
        Raster::blendRect(image, 13 + i * 18, 47, 16, 12, c);
    }
    PixelFont::draw(image, 122, 46, QStringLiteral("87%"), White, big);
    PixelFont::draw(image, 180, 46, QStringLiteral("about"), TextDim);
    PixelFont::draw(image, 180, 55, QStringLiteral("31 hours"), TextPale);

    // Signal.
    drawCaption(image, 10, 74, QStringLiteral("MATRIX SIGNAL"));
    for (int i = 0; i < 5; ++i) {
        // Bar heights are 4, 7, 10, 13 and 16, all standing on row 102.
        const int h = 4 + i * 3;
        Raster::blendRect(image, 10 + i * 7, 102 - h, 5, h, i < 4 ? Cyan : 0xff12353b);
    }
    PixelFont::draw(image, 54, 92, QStringLiteral("Strong"), White);
    PixelFont::draw(image, 122, 92, QStringLiteral("Node"), TextDim);
    PixelFont::draw(image, 150, 92, QStringLiteral("SEA-0417"), TextPale);

    // Memory.
    drawCaption(image, 10, 114, QStringLiteral("MEMORY"));
    drawMeter(image, 10, 126, 190, 12, 34, Cyan);
    PixelFont::draw(image, 210, 129, QStringLiteral("34%"), White);
    PixelFont::draw(image, 234, 129, QStringLiteral("used"), TextDim);

    // Two boxes: deck link and dice core.
    const QRect deckBox(10, 150, 119, 40);
    const QRect diceBox(138, 150, 119, 40);
    drawFrame(image, deckBox, CyanDim);
    drawFrame(image, diceBox, CyanDim);
    drawCaption(image, deckBox.left() + 6, deckBox.top() + 6, QStringLiteral("DECK LINK"));
    drawCaption(image, diceBox.left() + 6, diceBox.top() + 6, QStringLiteral("DICE CORE"));
    PixelFont::draw(image, deckBox.left() + 6, deckBox.top() + 19, QStringLiteral("ONLINE"), Green, big);
    PixelFont::draw(image, diceBox.left() + 6, diceBox.top() + 19, QStringLiteral("READY"), Amber, big);

    // Activity trace.
    const QRect graph(10, 202, 247, 70);
    drawFrame(image, graph, CyanDim);
    drawCaption(image, graph.left() + 6, graph.top() + 6, QStringLiteral("ACTIVITY"));
    for (int x = graph.left() + 10; x < graph.right(); x += 10)
        for (int y = graph.top() + 20; y < graph.bottom(); y += 8)
            Raster::blendPixel(image, x, y, CyanDark);
    QPainterPath trace;
    // Fifty-nine points 4 pixels apart. At i = 9, 26 and 43 a spike lifts the trace 14 pixels, on
    // top of a wave of at most 14 either way.
    for (int i = 0; i <= 58; ++i) {
        const double x = graph.left() + 6 + i * 4.0;
        const double wave = std::sin(i * 0.37) * 9.0 + std::sin(i * 1.13 + 1.0) * 5.0;
        const double spike = (i % 17 == 9) ? -14.0 : 0.0;
        const double y = graph.top() + 46 + wave + spike;
        if (i == 0)
            trace.moveTo(x, y);
        else
            trace.lineTo(x, y);
    }
    const QPainterPath traceStroke = strokeOf(trace, 1.3, Qt::RoundCap);
    const Mask traceMask = Raster::coverage(traceStroke, image.width(), image.height());
    // The blurred glow goes under the sharp line.
    Raster::fill(image, Raster::blurred(traceMask, 2), alpha(Cyan, 140));
    Raster::fill(image, traceMask, CyanBright);

    PixelFont::draw(image, 10, 284, QStringLiteral("KELTAB OS 1.0"), TextDim);
    const QString nominal = QStringLiteral("All systems nominal");
    PixelFont::draw(image, W - 10 - PixelFont::width(nominal), 284, nominal, Cyan);
    return image;
}

QImage smallButton(bool pressed)
{
    const int n = SmallButtonSize.width();
    QImage image = Raster::blank(n, n, SocketFloor);
    const double c = n / 2.0;
    // The outermost ring stays the socket's floor, so that the picture meets
    // the well around it; shadow and light stop short of it.
    const Mask inside = Raster::coverage(roundRect(1, 1, n - 2, n - 2, 0), n, n);
    auto clipped = [&](const QPainterPath &path) {
        return Raster::intersect(Raster::coverage(path, n, n), inside);
    };
    if (!pressed) {
        // A flat-topped cap standing proud of its well, lit from above.
        Raster::fill(image, Raster::intersect(Raster::blurred(Raster::coverage(circle(c, c + 1.4, 9.4), n, n), 1), inside),
                     alpha(Black, 235));
        Raster::fillPath(image, circle(c, c, 9.2), vertical(0xff98a2ab, 0xff262b30, 3, 20));
        Raster::fillPath(image, circle(c, c + 0.4, 7.4), vertical(0xff525b63, 0xff3b4249, 4, 19));
        // The face disc minus the same disc 1.6 pixels lower leaves a thin upper crescent as the
        // gleam.
        QPainterPath gleam = circle(c, c + 0.4, 7.4).subtracted(circle(c, c + 2.0, 7.4));
        Raster::fillPath(image, gleam, alpha(White, 70));
    } else {
        // Sunk in its well: no shadow below, the light falls on its lower
        // rim, and a ring lights up around it while it is held.
        Raster::fill(image, clipped(circle(c, c + 0.6, 10.2)), alpha(0xff23b8ca, 110));
        // The black disc, 0.8 smaller in radius, leaves only a thin cyan ring of the larger disc
        // showing.
        Raster::fill(image, clipped(circle(c, c + 0.6, 9.4)), alpha(Black, 255));
        Raster::fillPath(image, circle(c, c + 1.0, 8.6), vertical(0xff1c2024, 0xff5d6770, 4, 20));
        Raster::fillPath(image, circle(c, c + 1.0, 6.8), vertical(0xff2a3035, 0xff363d43, 6, 18));
    }
    return image;
}

QImage icon()
{
    QImage image = Raster::blank(IconSize.width(), IconSize.height(), Black);
    // Transparent corners are not to be had in 16 colours; the gadget sits on
    // a dark tile.
    Raster::blendRect(image, 0, 0, 32, 32, 0xff0d0f11);
    Raster::fillPath(image, roundRect(5, 0.5, 22, 31, 4), vertical(0xff4f5861, 0xff2a2f35, 0, 31));
    Raster::blendRect(image, 8, 4, 16, 18, Black);
    PixelFont::Style k;
    k.bold = true;
    PixelFont::draw(image, 12, 6, QStringLiteral("K"), Cyan, k);
    for (int i = 0; i < 3; ++i)
        Raster::blendRect(image, 10 + i * 5, 15, 3, 3, i == 1 ? Cyan : CyanDim);
    for (int i = 0; i < 3; ++i)
        Raster::blendRect(image, 9 + i * 6, 25, 3, 3, 0xff9ba6ae);
    const QList<QRgb> palette{0xff000000, 0xff0d0f11, 0xff1b1f23, 0xff2a2f35, 0xff3a4148, 0xff4f5861,
                              0xff6b757e, 0xff9ba6ae, 0xffd6dde3, 0xffffffff, 0xff0c3a43, 0xff1d6f7a,
                              0xff3fd8e8, 0xffc8f8ff, 0xffffb13b, 0xff4a1c17};
    // The flat colours drawn above are all entries of this palette and map to themselves. Gradient
    // and edge pixels snap to the nearest entry.
    return Raster::toPalette(image, palette);
}

QList<Picture> allPictures()
{
    QList<Picture> pictures;
    pictures.append({QStringLiteral("background.png"), background()});
    pictures.append({QStringLiteral("title.png"), titleScreen()});
    pictures.append({QStringLiteral("status.png"), statusScreen()});
    // These names must stay in the order of ButtonState values 0, 1 and 2, which ButtonState(l)
    // casts to. A section named Notes gives notes-off.png, notes-over.png and notes-on.png.
    static constexpr std::array<const char *, 3> LookNames{"off", "over", "on"};
    for (int s = 0; s < SectionCount; ++s) {
        for (int l = 0; l < 3; ++l) {
            const QString name = QString::fromLatin1(SectionNames[std::size_t(s)]).toLower()
                                 + QLatin1Char('-') + QLatin1String(LookNames[std::size_t(l)])
                                 + QStringLiteral(".png");
            pictures.append({name, sectionPicture(s, ButtonState(l))});
        }
    }
    pictures.append({QStringLiteral("button-up.png"), smallButton(false)});
    pictures.append({QStringLiteral("button-down.png"), smallButton(true)});
    pictures.append({QStringLiteral("icon.png"), icon()});
    return pictures;
}

QImage composeWindow(const std::array<ButtonState, SectionCount> &looks, bool withTitle)
{
    QImage window = background();
    auto place = [&window](const QImage &picture, QPoint at) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                window.setPixel(at.x() + x, at.y() + y, picture.pixel(x, y));
    };
    if (withTitle) {
        // The title picture replaces the screen area. The command words are then drawn on the
        // window itself, above it.
        place(titleScreen(), ScreenPicturePlace);
        // The screen's top row of commands, as the window lays them out.
        PixelFont::draw(window, 33, 30, QStringLiteral("Open"), White);
        PixelFont::draw(window, 75, 30, QStringLiteral("Save"), White);
        PixelFont::draw(window, 125, 30, QStringLiteral("-"), White);
    }
    // Notes first: where its button and Assets' overlap, Assets lies above.
    for (int i = 0; i < SectionCount; ++i)
        place(sectionPicture(i, looks[std::size_t(i)]), sectionButtonRect(i).topLeft());
    for (int i = 0; i < 3; ++i)
        place(smallButton(false), smallButtonRect(i).topLeft());
    return window;
}

} // namespace Skin
