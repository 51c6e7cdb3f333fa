// Times writing a full record to bytes and reading it back, from the bytes
// and from a device as Open reads a file, beside a floor that does the least
// any line-based format needs with the same bytes: split them into lines,
// decode each as 8-bit text, then encode and join them again.
// Run a Release build: bench_record [repetitions]

#include "Benchmark.h"
#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QBuffer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Every box filled as far as a player would fill it, all 150 rows in use.
CharacterRecord longRecord()
{
    const auto single = [](const QString &what, int n) {
        return u"%1 %2: Zoë's café at the corner, 1,85 m, € 3000 – \"as agreed\", twice"_s.arg(what).arg(n);
    };
    const auto multi = [&](const QString &what, int n) {
        return single(what, n) + u"\n"_s + single(what + u" (more)"_s, n) + u"\n\n"_s
            + single(what + u" (last)"_s, n) + u'\n';
    };
    CharacterRecord record;
    for (int field = 0; field < CharacterRecord::FieldCount; ++field) {
        const auto f = CharacterRecord::Field(field);
        record[f] = isMultiLineField(f) ? multi(u"Field"_s, field) : single(u"Field"_s, field);
    }
    RecordTable *tables[] = {&record.contacts, &record.lifestyles, &record.vehicles};
    for (RecordTable *table : tables) {
        const int last = table->columnCount() - 1;
        for (int row = 1; row <= RecordTable::RowCount; ++row) {
            for (int column = 0; column < last; ++column)
                table->setCell(row, column, single(u"Cell"_s, row * 10 + column));
            table->setCell(row, last, multi(u"Notes"_s, row));
        }
    }
    return record;
}

// The floor: lines as views, each decoded, then encoded and joined.
QByteArray splitDecodeEncodeJoin(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        if (end < 0)
            end = bytes.size();
        const qsizetype length = end > begin && bytes.at(end - 1) == '\r' ? end - 1 - begin : end - begin;
        lines << QString::fromLatin1(QByteArrayView(bytes).sliced(begin, length));
        begin = end + 1;
    }
    QByteArray joined;
    for (const QString &line : lines) {
        joined += line.toLatin1();
        joined += "\r\n";
    }
    return joined;
}

void report(const char *what, const Timing &timing, const Timing &floor)
{
    std::printf("%-28s best %7.3f ms  median %7.3f ms  %5.2f x the floor (median)\n", what, timing.bestMs,
                timing.medianMs, timing.medianMs / floor.medianMs);
}

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
    const CharacterRecord record = longRecord();
    const QByteArray file = writeRecord(record);
    if (readRecord(file).record != record || splitDecodeEncodeJoin(file) != file) {
        std::fprintf(stderr, "the record does not come back\n");
        return 1;
    }
    volatile qsizetype sink = 0; // keeps the work from being optimised away

    const Timing write = measure(repetitions, [&] { sink = sink + writeRecord(record).size(); });
    const Timing read = measure(repetitions, [&] { sink = sink + readRecord(file).record[CharacterRecord::Notes].size(); });
    QBuffer device;
    device.setData(file);
    const Timing readDevice = measure(repetitions, [&] {
        if (device.open(QIODevice::ReadOnly)) {
            sink = sink + readRecord(device).record[CharacterRecord::Notes].size();
            device.close();
        }
    });
    const Timing both = measure(repetitions, [&] {
        sink = sink + readRecord(writeRecord(record)).record[CharacterRecord::Notes].size();
    });
    const Timing floor = measure(repetitions, [&] { sink = sink + splitDecodeEncodeJoin(file).size(); });

    std::printf("%d repetitions each, a record of %lld bytes in %lld lines\n", repetitions, qint64(file.size()),
                qint64(file.count('\n')));
    report("write", write, floor);
    report("read", read, floor);
    report("read from a device", readDevice, floor);
    report("write, then read", both, floor);
    report("floor", floor, floor);
    return 0;
}
