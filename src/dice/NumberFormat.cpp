#include "dice/NumberFormat.h"

#include <charconv>
#include <cmath>

QString formatNumber(double value)
{
    // std::to_chars ignores the locale, so the decimal point is always a period.
    char digits[32];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), std::fabs(value),
                                      std::chars_format::general, 15);
    // -0 counts as 0 or more: it is written " 0".
    const QChar sign = value < 0 ? u'-' : u' ';
    return sign + QString::fromLatin1(digits, result.ptr - digits);
}
