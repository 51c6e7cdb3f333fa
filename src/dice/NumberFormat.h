#pragma once

#include <QString>

// A number as the result line writes it: one sign character (a blank for 0
// or more, "-" for a negative number), then its decimal text.
//
// A whole number is written with its digits alone, all of them exact, however
// large: every double from 2^53 up is whole, so 2^53 + 2 is
// " 9007199254740994" and 10^20 is " 100000000000000000000".
// A number with a fraction takes up to 15 significant digits, which every
// double holds faithfully, so a sum such as 3 + 2.1 shows as 5.1 and not as
// 5.1000000000000005; trailing zeros are dropped, and a fraction between -1
// and 1 has a 0 before its period ("0.5"), since a bare ".5" is easy to
// misread in the result line. From 1e15 up and below 1e-4 such a number
// takes an exponent ("1e+15", "1e-05"); infinity is "inf".
QString formatNumber(double value);
