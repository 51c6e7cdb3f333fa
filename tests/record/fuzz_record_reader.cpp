// Feeds arbitrary bytes to the record reader. Open reads a file's first
// MaxRecordFileSize + 1 bytes and hands them to this same parser, so this is
// the path every opened file takes. It must never crash, hang or read outside
// the input; a record it reads must write and read back to itself wherever
// the format can hold it.

#include "record/Cp1252.h"
#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool isMarkerLetter(const QString &line)
{
    return isMarkerLine(toCp1252(line));
}

// A Cyber of several lines is found again only while none of its lines, nor
// contact row 1's Name or Profession, is a marker letter alone.
bool cyberComesBack(const CharacterRecord &record)
{
    const QString &cyber = record[CharacterRecord::Cyber];
    if (!cyber.contains(u'\n'))
        return true;
    const QStringList lines = cyber.split(u'\n');
    for (const QString &line : lines) {
        if (isMarkerLetter(line))
            return false;
    }
    return !isMarkerLetter(record.contacts.cell(1, ContactRow::Name))
        && !isMarkerLetter(record.contacts.cell(1, ContactRow::Profession));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: the parser's lines are views into these bytes, so a read past
    // the input's end lands outside the fuzzer's buffer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    int unmappable = -1;
    check(toCp1252(fromCp1252(bytes), &unmappable) == bytes && unmappable == 0, "every byte has a character");

    // The same bytes as UTF-16, lone surrogates and all.
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, (size / 2) * 2);
    const QByteArray encoded = toCp1252(utf16, &unmappable);
    check(encoded.size() == utf16.toUcs4().size(), "one byte for each character");
    check(encoded.count('?') == unmappable + utf16.count(u'?'), "one '?' for each character replaced");

    const RecordReadResult read = readRecord(bytes);
    if (read.status != RecordReadResult::Ok) {
        check(read.record == CharacterRecord(), "a rejected file gives no half-read record");
        return 0;
    }
    const QByteArray written = writeRecord(read.record, &unmappable);
    check(unmappable == 0, "a record read from bytes writes without replacements");
    const RecordReadResult again = readRecord(written);
    if (cyberComesBack(read.record)) {
        check(again.status == RecordReadResult::Ok, "a written record reads");
        check(again.record == read.record, "a record read, written and read again is unchanged");
    }
    return 0;
}
