#include "dice/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

QString formatNumber(double value)
{
    // -0 counts as 0 or more: it is written " 0".
    const QChar sign = value < 0 ? u'-' : u' ';
    const double magnitude = std::fabs(value);

    // std::to_chars ignores the locale, so the decimal point is always a period.
    // The largest double has 309 digits before any point.
    char digits[std::numeric_limits<double>::max_exponent10 + 32];
    std::to_chars_result result;
    if (std::isfinite(magnitude) && magnitude == std::floor(magnitude))
        result = std::to_chars(std::begin(digits), std::end(digits), magnitude, std::chars_format::fixed);
    else
        result = std::to_chars(std::begin(digits), std::end(digits), magnitude, std::chars_format::general, 15);
    return sign + QString::fromLatin1(digits, result.ptr - digits);
}
