#pragma once

#include <QString>

// The number a text begins with, as the dice roller reads its inputs.
//
// Leading spaces and tabs are skipped (a single-line box holds no other
// blank worth skipping); then an optional sign, ASCII digits with at most one
// period among or before them, and an optional exponent: "e" or "E", an
// optional sign and at least one digit. Reading stops at the first character
// that cannot continue the number, so a blank inside a number ends it.
// A text that does not begin with a number gives 0; so do "inf", "nan" and
// "0x10" (the C library would read all three). A number too large for a
// double gives infinity with its sign, one too small gives 0.
double leadingNumber(const QString &text);
