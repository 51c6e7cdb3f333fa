#include "dice/NumberText.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Only called when the digits lie outside a double's range, to tell
// whether they were too large (infinity) or too small (zero): std::from_chars
// does not say which. The number is 0.d1d2... times ten to the returned
// power, d1 being its first digit that is not 0.
qint64 decimalMagnitude(const std::string &mantissa, qint64 exponent)
{
    qint64 integerDigits = 0;
    qint64 leadingFractionZeros = 0;
    bool seenNonZero = false;
    bool seenPoint = false;
    for (const char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (!seenPoint) {
            if (seenNonZero || c != '0') {
                seenNonZero = true;
                ++integerDigits;
            }
        } else if (seenNonZero || c != '0') {
            break;
        } else {
            ++leadingFractionZeros;
        }
    }
    return exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros);
}

} // namespace

double leadingNumber(const QString &text)
{
    const qsizetype size = text.size();
    auto at = [&](qsizetype i) { return i < size ? text.at(i).unicode() : char16_t(0); };

    qsizetype i = 0;
    while (at(i) == u' ' || at(i) == u'\t')
        ++i;

    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }

    std::string mantissa;
    bool seenDigit = false;
    bool seenPoint = false;
    for (;; ++i) {
        const char16_t c = at(i);
        if (isDigit(c)) {
            seenDigit = true;
            mantissa += char(c);
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            mantissa += '.';
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;

    // An exponent counts only with at least one digit: "1e" and "1e+" read 1.
    // Its value is kept (saturated) to tell overflow from underflow.
    std::string exponentText;
    qint64 exponent = 0;
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (at(j) == u'+' || at(j) == u'-') {
            negativeExponent = at(j) == u'-';
            ++j;
        }
        if (isDigit(at(j))) {
            exponentText = negativeExponent ? "e-" : "e";
            constexpr qint64 saturation = qint64(1) << 40;
            for (; isDigit(at(j)); ++j) {
                exponentText += char(at(j));
                if (exponent < saturation)
                    exponent = exponent * 10 + (at(j) - u'0');
            }
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    const std::string number = mantissa + exponentText;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        value = decimalMagnitude(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity()
                                                          : 0.0;
    }
    return negative ? -value : value;
}
