#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The record file is Windows-1252 on every machine, whatever the locale: its
// marker lines are that code page's letters, and Qt 6 has no codec for it.

// Each character (a code point, not a UTF-16 unit) that the code page cannot
// hold becomes one '?'; *unmappable, when given, is set to their number.
QByteArray toCp1252(const QString &text, int *unmappable = nullptr);
// The same, appended to bytes; returns the number of characters replaced.
int appendCp1252(QByteArray &bytes, QStringView text);

// Every byte has a character: the five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081, U+008D, U+008F, U+0090 and
// U+009D, which toCp1252 turns back into the same bytes.
QString fromCp1252(QByteArrayView bytes);
