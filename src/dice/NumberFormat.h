#pragma once

#include <QString>

// Up to here every whole number is a double exactly, so its digits are all
// true: 2^53.
inline constexpr double MaxWholeDigitsOnly = 9007199254740992.0;

// A number as the result line writes it: one sign character (a blank for 0
// or more, "-" for a negative number), then its decimal text.
//
// A whole number up to MaxWholeDigitsOnly is written with its digits alone.
// Any other number takes up to 15 significant digits, which every double
// holds faithfully, so a sum such as 3 + 2.1 shows as 5.1 and not as
// 5.1000000000000005; trailing zeros are dropped, and a fraction between -1
// and 1 has a 0 before its period ("0.5"), since a bare ".5" is easy to
// misread in the result line. From 1e15 up and below 1e-4 such a number
// takes an exponent ("1e+20", "1e-05"); infinity is "inf".
QString formatNumber(double value);
