/*
 * Integer pixel work for the skin, in three layers. coverage turns a Qt path into a Mask of 0..255
 * per pixel. shifted, minus, intersect, blurred and scaled combine masks, each returning a new
 * Mask. fill and blendPixel then mix a colour or Shader into a 32-bit image by that coverage.
 * Blends always write an opaque pixel, so images are expected to be opaque 32-bit ones such as
 * those from blank.
 */
#include "Raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Raster {

// Qt paints the path in white, antialiased, on a transparent premultiplied canvas. Each pixel's
// alpha is then its coverage, and only that alpha is kept.
Mask coverage(const QPainterPath &path, int width, int height)
{
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    {
        // The painter lives in its own block, so it has finished drawing before the scan lines are
        // read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::white);
    }
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < width; ++x)
            mask.ref(x, y) = qAlpha(line[x]);
    }
    return mask;
}

// out(x, y) reads mask(x - dx, y - dy), so dx = 2 moves content two columns right. Columns brought
// in from outside read 0 through Mask::at.
Mask shifted(const Mask &mask, int dx, int dy)
{
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            out.ref(x, y) = mask.at(x - dx, y - dy);
    return out;
}

// Integer product that truncates: a = 255 and b = 128 give 255 * 127 / 255 = 127. The size is a's,
// and b reads 0 outside its own bounds.
Mask minus(const Mask &a, const Mask &b)
{
    Mask out(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            out.ref(x, y) = a.at(x, y) * (255 - b.at(x, y)) / 255;
    return out;
}

// For example, 200 and 128 give 25600 / 255, which truncates to 100.
Mask intersect(const Mask &a, const Mask &b)
{
    Mask out(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            out.ref(x, y) = a.at(x, y) * b.at(x, y) / 255;
    return out;
}

namespace {

// One box blur along rows (horizontal) or columns, rounding to the nearest.
Mask boxPass(const Mask &in, int radius, bool horizontal)
{
    Mask out(in.width, in.height);
    const int span = 2 * radius + 1;
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += horizontal ? in.at(x + k, y) : in.at(x, y + k);
            // Samples outside the mask count as 0, so edges fade. Adding span / 2 rounds: with
            // radius 2, span is 5 and a sum of 1002 gives (1002 + 2) / 5 = 200.
            out.ref(x, y) = (sum + span / 2) / span;
        }
    }
    return out;
}

} // namespace

Mask blurred(const Mask &mask, int radius)
{
    Mask m = mask;
    // Three horizontal-then-vertical box pairs approximate a Gaussian reaching about 3 * radius
    // pixels. Radius 0 returns an unchanged copy.
    for (int pass = 0; pass < 3; ++pass)
        m = boxPass(boxPass(m, radius, true), radius, false);
    return m;
}

Mask scaled(const Mask &mask, int percent)
{
    Mask out = mask;
    for (int &c : out.cover)
        c = std::min(255, (c * percent + 50) / 100);
    return out;
}

void blendPixel(QImage &image, int x, int y, QRgb colour, int cover)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    // The alpha is scaled by cover, rounded: alpha 150 with cover 128 gives (19200 + 127) / 255 =
    // 75. Alpha 255 with cover 255 gives 255, a full replace.
    const int a = (qAlpha(colour) * cover + 127) / 255;
    if (a == 0)
        return;
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    const QRgb d = line[x];
    auto channel = [a](int s, int dst) { return (s * a + dst * (255 - a) + 127) / 255; };
    line[x] = qRgb(channel(qRed(colour), qRed(d)), channel(qGreen(colour), qGreen(d)),
                   channel(qBlue(colour), qBlue(d)));
}

void blendRect(QImage &image, int x, int y, int w, int h, QRgb colour)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            blendPixel(image, xx, yy, colour);
}

void fill(QImage &image, const Mask &mask, const Shader &shader)
{
    // Only the overlap of image and mask is visited, and the shader is called only where coverage
    // is above 0.
    for (int y = 0; y < std::min(image.height(), mask.height); ++y)
        for (int x = 0; x < std::min(image.width(), mask.width); ++x) {
            const int c = mask.at(x, y);
            if (c > 0)
                blendPixel(image, x, y, shader(x, y), c);
        }
}

void fill(QImage &image, const Mask &mask, QRgb colour)
{
    fill(image, mask, [colour](int, int) { return colour; });
}

void fillPath(QImage &image, const QPainterPath &path, const Shader &shader)
{
    fill(image, coverage(path, image.width(), image.height()), shader);
}

void fillPath(QImage &image, const QPainterPath &path, QRgb colour)
{
    fill(image, coverage(path, image.width(), image.height()), colour);
}

QRgb mix(QRgb a, QRgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // t is clamped first. A channel going from 0 to 255 at t = 0.5 gives lround(127.5) = 128.
    auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgba(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
                 channel(qBlue(a), qBlue(b)), channel(qAlpha(a), qAlpha(b)));
}

QRgb lighter(QRgb c, int delta)
{
    auto channel = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return qRgba(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)), qAlpha(c));
}

QRgb withAlpha(QRgb c, int alpha)
{
    return qRgba(qRed(c), qGreen(c), qBlue(c), alpha);
}

int noise(int x, int y, std::uint32_t seed)
{
    // Unsigned multiplications wrap, so negative coordinates hash as well and equal inputs always
    // give equal values. Only the low 8 bits are returned.
    std::uint32_t h = seed ^ (std::uint32_t(x) * 374761393u) ^ (std::uint32_t(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return int(h & 255u);
}

QImage blank(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage toPalette(const QImage &image, const QList<QRgb> &palette)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            int best = 0;
            int bestDistance = INT32_MAX;
            // Ties keep the earlier entry because the test is strict. Alpha is dropped by the
            // RGB32 conversion. An empty palette leaves every index 0.
            for (int i = 0; i < palette.size(); ++i) {
                const int dr = qRed(in[x]) - qRed(palette[i]);
                const int dg = qGreen(in[x]) - qGreen(palette[i]);
                const int db = qBlue(in[x]) - qBlue(palette[i]);
                // Green counts most and blue least. The largest sum, 9 * 255 * 255, fits easily in
                // an int.
                const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            line[x] = uchar(best);
        }
    }
    return out;
}

} // namespace Raster
