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
    bytes.reserve(text.size());
    int missing = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i; // one character outside the basic plane, one '?'
        const int byte = QChar::isSurrogate(unit) ? -1 : encodeUnit(unit);
        if (byte < 0) {
            bytes.append('?');
            ++missing;
        } else {
            bytes.append(char(byte));
        }
    }
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(DecodeTable[static_cast<unsigned char>(bytes[i])]);
    return text;
}
