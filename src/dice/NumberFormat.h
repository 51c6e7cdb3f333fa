#pragma once

#include <QString>

// A number as the result line writes it: one sign character (a blank for 0
// or more, "-" for a negative number), then its decimal text. A whole number
// has no decimal point; a fraction has a period with a 0 before it when it
// lies between -1 and 1 ("0.5"), since a bare ".5" is easy to misread in the
// result line. Up to 15 significant digits, which every double holds
// faithfully, so a sum such as 3 + 2.1 shows as 5.1 and not as
// 5.1000000000000005; trailing zeros are dropped. From 1e15 up and below
// 1e-4 the number takes an exponent ("1e+20", "1e-05"); infinity is "inf".
QString formatNumber(double value);
