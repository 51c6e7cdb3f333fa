// Times writing a full record to bytes and reading it back, from the bytes
// and from a device as Open reads a file, beside a floor that does the least
// any line-based format needs with the same bytes: split them into lines,
// decode each as 8-bit text, then encode and join them again.
//
// Then times Save to a file in the folder given (the current one by
// default), beside the least whole-file save of the same record: its bytes
// written to a new file beside it, synced and renamed over it, then the
// folder synced.
// The two take turns, so that the disk's moods fall on both alike.
// Run a Release build: bench_record [repetitions] [folder]

#include "Benchmark.h"
#include "record/RecordFile.h"
#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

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

// The least a save of the whole file can do and still keep the older file
// whole until the new one is on the disk.
bool leastSave(const QByteArray &file, const QByteArray &folder, const QByteArray &bytes)
{
    const QByteArray temporary = file + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool done = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    done = ::close(fd) == 0 && done && ::rename(temporary.constData(), file.constData()) == 0;
    const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    done = directory >= 0 && ::fsync(directory) == 0 && done;
    if (directory >= 0)
        ::close(directory);
    return done;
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

    QTemporaryDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) + u"/bench-XXXXXX"_s : QString());
    if (!folder.isValid()) {
        std::fprintf(stderr, "no folder for the saves\n");
        return 1;
    }
    const QString saved = folder.filePath(u"saved"_s);
    const QByteArray least = QFile::encodeName(folder.filePath(u"least"_s));
    const QByteArray folderName = QFile::encodeName(folder.path());
    bool allSaved = saveRecordFile(saved, record) == SaveOutcome::Saved && leastSave(least, folderName, file);
    std::vector<double> saves;
    std::vector<double> leastSaves;
    for (int i = 0; i < repetitions && allSaved; ++i) {
        timeOnce(saves, [&] { allSaved = saveRecordFile(saved, record) == SaveOutcome::Saved && allSaved; });
        timeOnce(leastSaves, [&] { allSaved = leastSave(least, folderName, writeRecord(record)) && allSaved; });
    }
    if (!allSaved) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }
    const Timing save = summarize(saves);
    const Timing leastTiming = summarize(leastSaves);
    std::printf("\nsaves in %s\n", qPrintable(QDir::cleanPath(QFileInfo(folder.path()).absolutePath())));
    report("save", save, leastTiming);
    report("least whole-file save", leastTiming, leastTiming);
    return 0;
}
