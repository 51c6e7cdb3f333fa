#include "dice/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

QString formatNumber(double value)
{
    // -0 counts as 0 or more: it is written " 0".
    const QChar sign = value < 0 ? u'-' : u' ';
    const double magnitude = std::fabs(value);

    // std::to_chars ignores the locale, so the decimal point is always a period.
    char digits[32];
    std::to_chars_result result;
    if (magnitude <= MaxWholeDigitsOnly && magnitude == std::floor(magnitude))
        result = std::to_chars(std::begin(digits), std::end(digits), std::uint64_t(magnitude));
    else
        result = std::to_chars(std::begin(digits), std::end(digits), magnitude, std::chars_format::general, 15);
    return sign + QString::fromLatin1(digits, result.ptr - digits);
}
