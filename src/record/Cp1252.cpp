#include "record/Cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; every other byte is the code point of the same value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = char16_t(byte);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = HighControls[i];
    return table;
}

constexpr std::array<char16_t, 256> DecodeTable = makeDecodeTable();

// The byte for a UTF-16 unit, or -1 when the code page has none.
int encodeUnit(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] == unit)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QByteArray toCp1252(const QString &text, int *unmappable)
{
    QByteArray bytes;
    const int missing = appendCp1252(bytes, text);
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

int appendCp1252(QByteArray &bytes, QStringView text)
{
    // Room for a byte per UTF-16 unit, given back below for each character
    // that takes two.
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char *out = bytes.data() + start;
    int missing = 0;
    for (const char16_t *in = text.utf16(), *end = in + text.size(); in < end;) {
        const char16_t unit = *in++;
        int byte = unit;
        if (unit >= 0x80) { // most text is ASCII, and goes no further
            if (QChar::isHighSurrogate(unit) && in < end && QChar::isLowSurrogate(*in))
                ++in; // one character outside the basic plane, one '?'
            byte = QChar::isSurrogate(unit) ? -1 : encodeUnit(unit);
            if (byte < 0) {
                byte = '?';
                ++missing;
            }
        }
        *out++ = char(byte);
    }
    bytes.truncate(out - bytes.constData());
    return missing;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(DecodeTable[static_cast<unsigned char>(bytes[i])]);
    return text;
}
