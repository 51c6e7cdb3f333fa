#pragma once

#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <vector>

// Pixel work for the skin. Qt's rasteriser only measures how much of each
// pixel a shape covers; every colour is mixed here, in integer steps, so the
// same source draws the same pixels whatever the build or the processor.
namespace Raster {

// Coverage of each pixel, 0 (outside) to 255 (inside).
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<int> cover;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), cover(std::size_t(w) * std::size_t(h), 0) {}

    int at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return cover[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    int &ref(int x, int y) { return cover[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A colour for each pixel; its alpha scales the coverage.
using Shader = std::function<QRgb(int x, int y)>;

Mask coverage(const QPainterPath &path, int width, int height);

// The mask moved by dx, dy.
Mask shifted(const Mask &mask, int dx, int dy);
// Coverage of a but not b.
Mask minus(const Mask &a, const Mask &b);
// Coverage of both.
Mask intersect(const Mask &a, const Mask &b);
// A soft copy: three box blurs of the given radius.
Mask blurred(const Mask &mask, int radius);
// Every coverage multiplied by percent / 100, capped at 255.
Mask scaled(const Mask &mask, int percent);

void fill(QImage &image, const Mask &mask, const Shader &shader);
void fill(QImage &image, const Mask &mask, QRgb colour);
void fillPath(QImage &image, const QPainterPath &path, const Shader &shader);
void fillPath(QImage &image, const QPainterPath &path, QRgb colour);

// Mixes `colour` over one pixel by its alpha (and `cover`, 0..255).
void blendPixel(QImage &image, int x, int y, QRgb colour, int cover = 255);
void blendRect(QImage &image, int x, int y, int w, int h, QRgb colour);

// a mixed towards b by t (0..1); alpha too.
QRgb mix(QRgb a, QRgb b, double t);
// Brightness moved by delta on each channel.
QRgb lighter(QRgb c, int delta);
QRgb withAlpha(QRgb c, int alpha);

// A repeatable value in 0..255 for a pixel, from the seed.
int noise(int x, int y, std::uint32_t seed);

// A blank opaque image.
QImage blank(int width, int height, QRgb colour);

// The image in the given colours (at most 256): each pixel becomes the
// nearest one, with no dithering.
QImage toPalette(const QImage &image, const QList<QRgb> &palette);

} // namespace Raster
