#include "LogoFont.h"

#include <QList>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

namespace LogoFont {
namespace {

// Stroke centre lines on a grid where the letters run from 0 (top) to 1
// (bottom); strokes are Weight thick and the outline is cut to the band they
// make, so that slanted strokes end flush with the others.
constexpr double Weight = 0.2;
constexpr double Gap = 0.17;
constexpr double Lean = 0.16;

struct Letter
{
    double width;
    QList<QPolygonF> strokes;
};

Letter letterFor(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'K':
        return {0.62, {QPolygonF{{0, 0}, {0, 1}},
                       QPolygonF{{0.64, -0.05}, {0.08, 0.5}},
                       QPolygonF{{0.2, 0.4}, {0.66, 1.05}}}};
    case 'E':
        return {0.56, {QPolygonF{{0.56, 0}, {0, 0}, {0, 1}, {0.56, 1}},
                       QPolygonF{{0, 0.5}, {0.46, 0.5}}}};
    case 'L':
        return {0.54, {QPolygonF{{0, 0}, {0, 1}, {0.54, 1}}}};
    case 'T':
        return {0.64, {QPolygonF{{0, 0}, {0.64, 0}},
                       QPolygonF{{0.32, 0}, {0.32, 1}}}};
    case 'A':
        return {0.64, {QPolygonF{{0, 1.1}, {0, 0.2}, {0.2, 0}, {0.44, 0}, {0.64, 0.2}, {0.64, 1.1}},
                       QPolygonF{{0, 0.58}, {0.64, 0.58}}}};
    case 'B':
        return {0.62, {QPolygonF{{0, 0}, {0.46, 0}, {0.58, 0.12}, {0.58, 0.36}, {0.46, 0.48}, {0, 0.48}},
                       QPolygonF{{0.46, 0.48}, {0.62, 0.62}, {0.62, 0.86}, {0.48, 1}, {0, 1}, {0, 0}}}};
    default:
        return {0.5, {}};
    }
}

// Pairs whose open sides leave too wide a gap between them.
double kerning(QChar left, QChar right)
{
    const QString pair = QString(left.toUpper()) + right.toUpper();
    if (pair == QLatin1String("LT"))
        return 0.15;
    if (pair == QLatin1String("TA"))
        return 0.12;
    return 0;
}

} // namespace

QPainterPath path(const QString &text, double unit, double centreX, double top)
{
    QPainterPathStroker stroker;
    stroker.setWidth(Weight);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);

    QPainterPath word;
    word.setFillRule(Qt::WindingFill);
    double penX = 0;
    QChar previous;
    for (QChar c : text) {
        penX -= kerning(previous, c);
        previous = c;
        const Letter letter = letterFor(c);
        QPainterPath glyph;
        for (const QPolygonF &stroke : letter.strokes) {
            QPainterPath centre;
            centre.addPolygon(stroke);
            glyph = glyph.united(stroker.createStroke(centre));
        }
        QPainterPath band;
        band.addRect(-1, -Weight / 2, letter.width + 2, 1 + Weight);
        glyph = glyph.intersected(band);
        word.addPath(glyph.translated(penX + Weight / 2, Weight / 2));
        penX += letter.width + Weight + Gap;
    }
    const double wordWidth = penX - Gap;
    // Centred, scaled, and leaning about the letters' middle line.
    QTransform lean;
    lean.translate(centreX, top);
    lean.scale(unit, unit);
    lean.translate(-wordWidth / 2.0, 0);
    lean.shear(-Lean, 0);
    lean.translate(Lean * (1 + Weight) / 2.0, 0);
    return lean.map(word).simplified();
}

} // namespace LogoFont
