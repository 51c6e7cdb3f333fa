/*
 * Tests the writer and reader of a fixed-layout, CRLF-ended record file, whose start record comes
 * out as 995 lines in which every field and table cell has a set line and blocks are framed by
 * marker lines. Helpers work out where contact, lifestyle and vehicle cells land, and they edit
 * the start record's lines to build shifted or malformed files. ChunkedDevice produces large or
 * slow sequential streams on the fly. Each data-driven slot takes its rows from the same-named
 * _data slot. The later tests feed the reader a QBuffer, a ChunkedDevice or a sparse temporary
 * file to check short reads, the MaxRecordFileSize bound, read errors and how far the device gets
 * consumed.
 */
#include "record/Cp1252.h"
#include "record/RecordFormat.h"
#include "record/RecordReader.h"
#include "record/RecordSamples.h"
#include "record/RecordWriter.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace RecordSamples;
using F = CharacterRecord;

namespace {

// Marker lines built once and compared whole against written or read lines; the one-byte-line
// count in recordRightAfterStart relies on each being a single byte.
const QByteArray R = markerLine(RecordMarker::Record);
const QByteArray S201 = markerLine(RecordMarker::BeforeSkills);
const QByteArray E202 = markerLine(RecordMarker::AfterSkills);
const QByteArray E203 = markerLine(RecordMarker::AfterSpells);
const QByteArray E204 = markerLine(RecordMarker::AfterAdept);
const QByteArray Start = markerLine(RecordMarker::BlockStart);
const QByteArray End = markerLine(RecordMarker::BlockEnd);

// Line numbers of the file of a record whose texts are all one line or empty.
int contactLine(int row, int column) { return 27 + 5 * (row - 1) + (column < 2 ? column : 3); }
int lifestyleLine(int row, int column) { return 277 + 5 * (row - 1) + (column < 2 ? column : 3); }
// Nine lines a row: columns 0 to 5, block start, column 6 at offset 7, block end. For example, row
// 50 column 6 is 527 + 441 + 7 = 975, its end is at 976, and the deck fields follow at 977.
int vehicleLine(int row, int column) { return 527 + 9 * (row - 1) + (column < 6 ? column : 7); }

// Base for hand-edited files: line n of the start record is element n - 1.
QByteArrayList startLines() { return splitCrLf(writeRecord(startRecord())); }

// Each element goes in one past the previous one, so `more` keeps its order and its first element
// becomes line at + 1.
void insertLines(QByteArrayList &lines, qsizetype at, const QByteArrayList &more)
{
    for (qsizetype i = 0; i < more.size(); ++i)
        lines.insert(at + i, more.at(i));
}

// A record with a different one-line text in every field and cell.
CharacterRecord taggedRecord()
{
    // Every text carries its field index or row and column, so a text read or written at the wrong
    // line shows exactly where it came from.
    CharacterRecord r;
    for (int field = 0; field < F::FieldCount; ++field)
        r.fields[field] = u"F%1"_s.arg(field);
    for (int row = 1; row <= RecordTable::RowCount; ++row) {
        for (int column = 0; column < r.contacts.columnCount(); ++column)
            r.contacts.setCell(row, column, u"C%1.%2"_s.arg(row).arg(column));
        for (int column = 0; column < r.lifestyles.columnCount(); ++column)
            r.lifestyles.setCell(row, column, u"L%1.%2"_s.arg(row).arg(column));
        for (int column = 0; column < r.vehicles.columnCount(); ++column)
            r.vehicles.setCell(row, column, u"V%1.%2"_s.arg(row).arg(column));
    }
    return r;
}

// Both carry their own CRLF so that they form whole lines, letting the tests see that the reader
// neither starts before its position nor stops short of its read.
const QByteArray Ahead = "not the record\r\n";
const QByteArray After = "what follows\r\n";

// A record read from a buffer that holds the file with other lines ahead of
// it and after it, from where the record starts, comes back whole; as all of
// it lies within the bound, the buffer is read to its end.
void readSurrounded(const QByteArray &file, const CharacterRecord &expected)
{
    QBuffer device;
    device.setData(Ahead + file + After);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // The reader must start from the device's current position, not from byte 0, or the Ahead line
    // would be taken as the first line.
    QVERIFY(device.seek(Ahead.size()));
    const RecordReadResult read = readRecord(device);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, expected), QString());
    QVERIFY(device.atEnd());
}

// A device that hands out at most `chunk` bytes a read, as a pipe or a network
// file system may, and cannot seek: `head`, then `fill` `repeats` times, then
// `tail`, made up as they are read so that a file of any size costs no memory.
class ChunkedDevice : public QIODevice
{
public:
    // m_size is computed up front, so size() reports the full length although only head, fill and
    // tail are held.
    ChunkedDevice(const QByteArray &head, qint64 chunk, const QByteArray &fill = {}, qint64 repeats = 0,
                  const QByteArray &tail = {})
        : m_head(head), m_fill(fill), m_tail(tail), m_chunk(chunk),
          m_size(head.size() + fill.size() * repeats + tail.size())
    {
        // Unbuffered, so that what it hands out is what the reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Sequential means the reader cannot seek back and must buffer whatever it looks ahead at.
    bool isSequential() const override { return true; }
    qint64 size() const override { return m_size; }
    // Bytes returned so far; tests compare it with size() or with the bound to see how far the
    // reader went.
    qint64 handedOut() const { return m_at; }
    // From the read that would go past `at` on, every read fails.
    void failPast(qint64 at) { m_failPast = at; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The check uses the amount asked for, capped at the chunk, not what remains. So
        // failPast(0) fails the very first read that asks for any byte.
        if (m_at + std::min(maxSize, m_chunk) > m_failPast)
            return -1;
        // Capped by what remains, so at the end this returns 0, the end of data, rather than
        // failing.
        const qint64 count = std::min({maxSize, m_chunk, m_size - m_at});
        for (qint64 i = 0; i < count; ++i, ++m_at)
            data[i] = byteAt(m_at);
        return count;
    }

    // Read-only: every write is refused.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Maps a position to head, tail or the repeated fill. With an empty fill and no repeats the
    // tail starts right after the head, so the modulo is never reached.
    char byteAt(qint64 at) const
    {
        if (at < m_head.size())
            return m_head.at(at);
        const qint64 tailStart = m_size - m_tail.size();
        if (at >= tailStart)
            return m_tail.at(at - tailStart);
        // For example, with fill "\r\n", position head.size() + 3 gives fill index 1, the LF.
        return m_fill.at((at - m_head.size()) % m_fill.size());
    }

    QByteArray m_head;
    QByteArray m_fill;
    QByteArray m_tail;
    qint64 m_chunk;
    qint64 m_size;
    qint64 m_at = 0;
    // The maximum value means that no read fails until failPast is called.
    qint64 m_failPast = std::numeric_limits<qint64>::max();
};

} // namespace

// Each slot with a _data partner runs once per row that the partner adds.
class TestRecordFormat : public QObject
{
    Q_OBJECT

private slots:
    void recordRightAfterStart();
    void lineNumbers();
    void writtenLines_data();
    void writtenLines();
    void reading_data();
    void reading();
    void cyberRoundTrip_data();
    void cyberRoundTrip();
    void fullRecordRoundTrip();
    void longLinesRoundTrip_data();
    void longLinesRoundTrip();
    void everyByteButLineEndsRoundTrips();
    void everyTruncationIsRejected_data();
    void everyTruncationIsRejected();
    void shortReads_data();
    void shortReads();
    void recordSizeBound_data();
    void recordSizeBound();
    void notesOfFiftyMillionLines();
    void readErrorFails_data();
    void readErrorFails();
    void sparseFileReadUpToTheBound_data();
    void sparseFileReadUpToTheBound();
    void replacedCharactersAreCounted();
};

void TestRecordFormat::recordRightAfterStart()
{
    // Every line starts empty; only marker lines and Evasion's single blank are set below.
    QByteArrayList expected(995);
    const auto mark = [&](int line, const QByteArray &marker) { expected[line - 1] = marker; };
    mark(1, R);
    mark(19, S201);
    mark(21, E202);
    mark(23, E203);
    mark(25, E204);
    // Each contact and lifestyle row puts its block around its third column, at offsets 2 and 4 of
    // its five lines; each vehicle row puts it at offsets 6 and 8 of its nine lines.
    for (int row = 1; row <= 50; ++row) {
        mark(29 + 5 * (row - 1), Start);
        mark(31 + 5 * (row - 1), End);
        mark(279 + 5 * (row - 1), Start);
        mark(281 + 5 * (row - 1), End);
        mark(533 + 9 * (row - 1), Start);
        mark(535 + 9 * (row - 1), End);
    }
    // Blocks of Programs, Weapons, Gear and Notes, each a start line, one empty text line and an
    // end line.
    for (int line : {984, 987, 990, 993}) {
        mark(line, Start);
        mark(line + 2, End);
    }
    mark(981, " "); // Evasion

    const QByteArray file = writeRecord(startRecord());
    // 995 CRLFs make 1990 bytes, and the 314 one-byte lines (313 markers plus Evasion's blank) add
    // 314, for 2304.
    QCOMPARE(file.size(), 2304);
    QCOMPARE(file.count("\r\n"), 995);
    QCOMPARE(file.count('\n'), 995);
    QCOMPARE(splitCrLf(file), expected);
    // 1 record marker, 4 skill/spell/adept markers, 300 row markers and 8 block markers make 313.
    QCOMPARE(std::count_if(expected.begin(), expected.end(), [](const QByteArray &l) { return l.size() == 1 && l != " "; }),
             313);
    // 995 lines less the 314 non-empty ones.
    QCOMPARE(expected.count(QByteArray()), 681);

    const RecordReadResult read = readRecord(file);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, startRecord()), QString());
}

void TestRecordFormat::lineNumbers()
{
    const CharacterRecord record = taggedRecord();
    const QByteArrayList lines = splitCrLf(writeRecord(record));
    QCOMPARE(lines.size(), 995);
    const auto line = [&](int number) { return QString::fromLatin1(lines.at(number - 1)); };

    for (int field = F::Name; field <= F::Reaction; ++field)
        QCOMPARE(line(2 + field), record.fields[field]);
    QCOMPARE(line(20), record[F::Skills]);
    QCOMPARE(line(22), record[F::Spells]);
    QCOMPARE(line(24), record[F::Adept]);
    QCOMPARE(line(26), record[F::Cyber]);
    for (int row = 1; row <= 50; ++row) {
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(line(contactLine(row, column)), record.contacts.cell(row, column));
            QCOMPARE(line(lifestyleLine(row, column)), record.lifestyles.cell(row, column));
        }
        for (int column = 0; column < 7; ++column)
            QCOMPARE(line(vehicleLine(row, column)), record.vehicles.cell(row, column));
    }
    for (int field = F::DeckType; field <= F::DeckInitiative; ++field)
        QCOMPARE(line(977 + field - F::DeckType), record.fields[field]);
    QCOMPARE(line(981), record[F::DeckEvasion]);
    QCOMPARE(line(985), record[F::Programs]);
    QCOMPARE(line(988), record[F::Weapons]);
    QCOMPARE(line(991), record[F::Gear]);
    QCOMPARE(line(994), record[F::Notes]);

    const RecordReadResult read = readRecord(writeRecord(record));
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, record), QString());
}

void TestRecordFormat::writtenLines_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<QByteArrayList>("lines"); // from firstLine on
    QTest::addColumn<int>("lineCount");

    // An empty text still takes its one line, so the line count stays at 995.
    QTest::newRow("empty text: one empty line") << int(F::Skills) << QString() << 20 << QByteArrayList{"", E202} << 995;
    QTest::newRow("two lines add one line") << int(F::Spells) << u"a\nb"_s << 22 << QByteArrayList{"a", "b", E203}
                                            << 996;
    QTest::newRow("final line break leaves an empty line")
        << int(F::Notes) << u"x\n"_s << 994 << QByteArrayList{"x", "", End} << 996;
    // Cyber has no marker of its own, so its extra line pushes contact row 1 down by one: name,
    // second column, then the row's block start.
    QTest::newRow("Cyber of two lines runs into contact row 1")
        << int(F::Cyber) << u"a\nb"_s << 26 << QByteArrayList{"a", "b", "", "", Start} << 996;
    // The lone letter here is written as the same bytes as the block end marker; the writer does
    // not escape it.
    QTest::newRow("marker letter alone is written as it is")
        << int(F::Notes) << u"a\nç\nb"_s << 994 << QByteArrayList{"a", End, "b", End} << 997;
    QTest::newRow("Windows-1252 letters") << int(F::Name) << u"Zoë Œ €"_s << 2 << QByteArrayList{"Zo\xEB \x8C \x80"}
                                          << 995;
    QTest::newRow("blanks, commas and quotes untouched")
        << int(F::Skills) << u" \"a\", b "_s << 20 << QByteArrayList{" \"a\", b ", E202} << 995;
    // The CR ahead of the text's LF stays in the line, and the writer's own CRLF follows it, so
    // "a\rb\r" is one line.
    QTest::newRow("CR in a text stays a CR") << int(F::Weapons) << u"a\rb\r\nc"_s << 988
                                             << QByteArrayList{"a\rb\r", "c", End} << 996;
}

void TestRecordFormat::writtenLines()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, firstLine);
    QFETCH(QByteArrayList, lines);
    QFETCH(int, lineCount);

    CharacterRecord record = startRecord();
    record.fields[field] = text;
    const QByteArray file = writeRecord(record);
    // Even the last line, the block end, is ended by CRLF.
    QVERIFY(file.endsWith("\r\n"));
    const QByteArrayList written = splitCrLf(file);
    QCOMPARE(written.size(), lineCount);
    QCOMPARE(written.mid(firstLine - 1, lines.size()), lines);
    QCOMPARE(written.first(), R);
    QCOMPARE(written.last(), End);
}

void TestRecordFormat::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<CharacterRecord>("expected");

    const QByteArrayList start = startLines();
    const CharacterRecord empty;
    // Lines are taken by value, so each row edits its own copy of the start lines.
    const auto edited = [](QByteArrayList lines, const std::function<void(QByteArrayList &)> &edit) {
        edit(lines); // line n is lines[n - 1]
        return joinCrLf(lines);
    };

    QTest::newRow("record right after start") << joinCrLf(start) << int(RecordReadResult::Ok) << startRecord();
    {
        QByteArray file = joinCrLf(start);
        file.replace("\r\n", "\n");
        // The reader takes a lone LF as a line end too.
        QTest::newRow("lines ended by LF alone") << file << int(RecordReadResult::Ok) << startRecord();
    }
    {
        QByteArray file = joinCrLf(start);
        file.chop(2);
        QTest::newRow("last line without its line end") << file << int(RecordReadResult::Ok) << startRecord();
    }
    // Reading stops at the end marker after Notes; later lines, even another record marker, are
    // never looked at.
    QTest::newRow("lines after the end of Notes are not read")
        << joinCrLf(start + QByteArrayList{"more", R, End, "x"}) << int(RecordReadResult::Ok) << startRecord();

    // The first line.
    QTest::newRow("empty file") << QByteArray() << int(RecordReadResult::NotARecord) << empty;
    // The first line must be the record marker alone: empty, other, longer, UTF-8 encoded or
    // blank-led first lines all give NotARecord.
    QTest::newRow("empty first line") << edited(start, [](auto &l) { l[0] = ""; }) << int(RecordReadResult::NotARecord)
                                      << empty;
    QTest::newRow("another marker first") << edited(start, [](auto &l) { l[0] = S201; })
                                          << int(RecordReadResult::NotARecord) << empty;
    QTest::newRow("marker and more") << edited(start, [](auto &l) { l[0] = "\xC8 "; })
                                     << int(RecordReadResult::NotARecord) << empty;
    QTest::newRow("marker twice") << edited(start, [](auto &l) { l[0] = "\xC8\xC8"; })
                                  << int(RecordReadResult::NotARecord) << empty;
    QTest::newRow("marker in UTF-8") << edited(start, [](auto &l) { l[0] = "\xC3\x88"; })
                                     << int(RecordReadResult::NotARecord) << empty;
    QTest::newRow("blank ahead of the marker") << edited(start, [](auto &l) { l[0] = " \xC8"; })
                                               << int(RecordReadResult::NotARecord) << empty;

    // The line ahead of Skills is read up to its first comma.
    {
        CharacterRecord expected = startRecord();
        expected[F::Skills] = u"sk"_s;
        QTest::newRow("comma in the line ahead of Skills")
            << edited(start, [](auto &l) { l[18] = "\xC9,rest, more"; l[19] = "sk"; })
            << int(RecordReadResult::Ok) << expected;
        QTest::newRow("any line ahead of Skills") << edited(start, [](auto &l) { l[18] = "anything"; l[19] = "sk"; })
                                                  << int(RecordReadResult::Ok) << expected;
    }
    {
        CharacterRecord expected = startRecord();
        expected[F::Spells] = u"sp"_s;
        // "Ê,x" is read as "Ê", the end of Skills: Skills stays empty and
        // takes no line; Spells begins on the next line.
        QTest::newRow("end of Skills before the comma")
            << edited(start, [](auto &l) { l[18] = "\xCA,x"; l.remove(19, 2); l[19] = "sp"; })
            << int(RecordReadResult::Ok) << expected;
    }

    // Blocks.
    {
        CharacterRecord expected = startRecord();
        expected[F::Spells] = u"s1\ns2\n\ns4"_s;
        expected[F::Adept] = u"ad"_s;
        QTest::newRow("Spells of several lines, Adept unaffected")
            << edited(start, [](auto &l) { l[21] = "s4"; insertLines(l, 21, {"s1", "s2", ""}); l[26] = "ad"; })
            << int(RecordReadResult::Ok) << expected;
    }
    {
        CharacterRecord expected = startRecord();
        expected[F::Spells] = u"sp"_s;
        // Dropping Skills' empty line leaves its opening line followed at once by its end, so
        // Skills reads as empty and Spells moves up a line.
        QTest::newRow("no line between start line and end marker")
            << edited(start, [](auto &l) { l.remove(19); l[20] = "sp"; }) << int(RecordReadResult::Ok) << expected;
    }
    {
        CharacterRecord expected = startRecord();
        expected.contacts.setCell(2, ContactRow::Name, u"second"_s);
        QTest::newRow("contact row's block start is already its end")
            << edited(start, [](auto &l) { l[28] = End; l.remove(29, 2); l[29] = "second"; })
            << int(RecordReadResult::Ok) << expected;
    }
    {
        CharacterRecord expected = startRecord();
        expected[F::Weapons] = u"w"_s;
        QTest::newRow("Programs' block start is already its end")
            << edited(start, [](auto &l) { l[983] = End; l.remove(984, 2); l[985] = "w"; })
            << int(RecordReadResult::Ok) << expected;
    }
    {
        // Weapons "a", ç, "b": the block ends at ç; "b" is then the start line
        // of Gear, whose block ends at Weapons' own end; Gear's lines become Notes.
        CharacterRecord expected = startRecord();
        expected[F::Weapons] = u"a"_s;
        expected[F::Gear] = QString();
        expected[F::Notes] = u"g"_s;
        QTest::newRow("end marker inside a block")
            << edited(start, [](auto &l) { l[987] = "a"; insertLines(l, 988, {End, "b"}); l[992] = "g"; l[995] = "n"; })
            << int(RecordReadResult::Ok) << expected;
    }
    {
        CharacterRecord expected = startRecord();
        expected[F::Notes] = u"a"_s;
        QTest::newRow("end marker inside Notes ends the read")
            << edited(start, [](auto &l) { l[993] = "a"; insertLines(l, 994, {End, "b"}); }) << int(RecordReadResult::Ok)
            << expected;
    }
    {
        // A one-line Cyber in a file whose contact row 1 does not open its
        // Notes with the block start: read by position all the same.
        CharacterRecord expected = startRecord();
        expected[F::Cyber] = u"cy"_s;
        // The row's notes block is read from the line after "open" up to the end marker, so the
        // inserted line joins it.
        expected.contacts.setRow(1, {u"n"_s, u"p"_s, u"first\nsecond"_s});
        QTest::newRow("one-line Cyber, contact row 1 opened by another line")
            << edited(start, [](auto &l) { l[25] = "cy"; l[26] = "n"; l[27] = "p"; l[28] = "open"; l[29] = "first";
                                          l.insert(30, "second"); })
            << int(RecordReadResult::Ok) << expected;
    }
    {
        CharacterRecord expected = startRecord();
        expected[F::Name] = u"\u0081\u008D\u008F\u0090\u009D"_s;
        // Bytes with no assigned letter in the code page read back as the code points of the same
        // values.
        QTest::newRow("unassigned bytes") << edited(start, [](auto &l) { l[1] = "\x81\x8D\x8F\x90\x9D"; })
                                          << int(RecordReadResult::Ok) << expected;
    }
    // Without its final end marker the record fails, and no part of it is returned.
    QTest::newRow("ends inside Notes") << joinCrLf(start.first(994)) << int(RecordReadResult::EndedEarly) << empty;
    QTest::newRow("end of Notes missing") << edited(start, [](auto &l) { l[994] = "not the end"; })
                                          << int(RecordReadResult::EndedEarly) << empty;
}

void TestRecordFormat::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(CharacterRecord, expected);
    const RecordReadResult read = readRecord(file);
    // Compared as int because the data column holds the status as an int.
    QCOMPARE(int(read.status), status);
    QCOMPARE(firstDifference(read.record, expected), QString());
}

void TestRecordFormat::cyberRoundTrip_data()
{
    QTest::addColumn<QString>("cyber");
    QTest::addColumn<bool>("rowFilled");

    // Five Cyber texts times an empty or a filled contact row 1 make ten rows.
    const QString cybers[][2] = {
        {u"empty"_s, QString()},
        {u"one line"_s, u"Datajack"_s},
        {u"three lines"_s, u"Datajack\nSmartlink\nWired reflexes 2"_s},
        {u"two empty lines"_s, u"\n"_s},
        {u"four lines, empty among them"_s, u"a\n\nb\n"_s},
    };
    for (const auto &cyber : cybers) {
        for (bool filled : {false, true}) {
            const QString name = cyber[0] + (filled ? u", contact row 1 filled"_s : u", contact row 1 empty"_s);
            QTest::newRow(name.toUtf8().constData()) << cyber[1] << filled;
        }
    }
}

void TestRecordFormat::cyberRoundTrip()
{
    QFETCH(QString, cyber);
    QFETCH(bool, rowFilled);

    CharacterRecord record = startRecord();
    record[F::Cyber] = cyber;
    record[F::Adept] = u"adept"_s;
    // The trailing line break makes row 1's notes span two lines, so the row after it also has to
    // be found by position.
    if (rowFilled)
        record.contacts.setRow(1, {u"Mr. Johnson"_s, u"Fixer"_s, u"Pays late\n"_s});
    record.contacts.setRow(2, {u"second"_s, u"row"_s, u"notes"_s});

    const QByteArray file = writeRecord(record);
    const QByteArrayList lines = splitCrLf(file);
    // Lines the text takes: "\n" gives 2 empty lines and "a\n\nb\n" gives 4.
    const int cyberLines = int(cyber.count(u'\n')) + 1;
    QCOMPARE(lines.mid(25, cyberLines), toCp1252(cyber).split('\n'));
    // With no marker between them, the line right after Cyber is contact row 1's name.
    QCOMPARE(lines.at(25 + cyberLines), toCp1252(record.contacts.cell(1, ContactRow::Name)));

    const RecordReadResult read = readRecord(file);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, record), QString());
}

void TestRecordFormat::fullRecordRoundTrip()
{
    const CharacterRecord record = fullRecord();
    // Starts at -1 so that the check shows the writer set the count rather than left it.
    int unmappable = -1;
    const QByteArray file = writeRecord(record, &unmappable);
    QCOMPARE(unmappable, 0);
    // The full record holds multi-line texts, so it spans more lines than the start record.
    QVERIFY(splitCrLf(file).size() > 995);

    const RecordReadResult read = readRecord(file);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, record), QString());
    // Writing the record read back gives the same bytes, so reading lost nothing that the writer
    // emits.
    QCOMPARE(writeRecord(read.record), file);
}

// Lines of many thousand bytes, also where the reader looks ahead past Cyber,
// come back whole; from a device it starts where the
// device stands.
void TestRecordFormat::longLinesRoundTrip_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");

    const QString line(10000, u'x');
    QTest::newRow("Name") << int(F::Name) << u"N"_s + line;
    QTest::newRow("Adept, just ahead of Cyber") << int(F::Adept) << line + u'\n' + line;
    QTest::newRow("Cyber of one line") << int(F::Cyber) << line;
    // The last Cyber line starts with the letter that is written like the block end marker, on a
    // line of its own.
    QTest::newRow("Cyber of three lines") << int(F::Cyber) << line + u'\n' + line + u"\n\u00e7x"_s;
    QTest::newRow("Notes, the last text") << int(F::Notes) << QString(100000, u'\u00e6');
}

void TestRecordFormat::longLinesRoundTrip()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    CharacterRecord record = fullRecord();
    record.fields[field] = text;
    const QByteArray file = writeRecord(record);

    const RecordReadResult read = readRecord(file);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, record), QString());

    // Repeats the read from a device placed after an unrelated line, with trailing text after the
    // record.
    readSurrounded(file, record);
}

void TestRecordFormat::everyByteButLineEndsRoundTrips()
{
    QByteArray bytes;
    // 254 bytes: every value except CR and LF, which would split the line.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            bytes.append(char(byte));
    }
    QByteArrayList lines = startLines();
    lines[1] = bytes;                      // Name
    // Inserted ahead of Notes' own empty line, which stays last, so Notes reads as bytes, an empty
    // line, bytes and a final empty line, hence the trailing "\n".
    insertLines(lines, 993, {bytes, "", bytes}); // Notes
    const QByteArray file = joinCrLf(lines);

    const RecordReadResult read = readRecord(file);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(read.record[F::Name], fromCp1252(bytes));
    QCOMPARE(read.record[F::Notes], fromCp1252(bytes) + u"\n\n"_s + fromCp1252(bytes) + u'\n');
    int unmappable = -1;
    // A byte-identical rewrite with nothing unmappable shows that each of the 254 bytes maps to a
    // letter and back.
    QCOMPARE(writeRecord(read.record, &unmappable), file);
    QCOMPARE(unmappable, 0);
}

void TestRecordFormat::everyTruncationIsRejected_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("insideLines"); // cut at every byte, not only after each line

    // The start record is cut at each of its 2304 bytes; the full record is cut only at line
    // starts, to keep the run short.
    QTest::newRow("record right after start") << writeRecord(startRecord()) << true;
    QTest::newRow("full record") << writeRecord(fullRecord()) << false;
}

void TestRecordFormat::everyTruncationIsRejected()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, insideLines);
    QCOMPARE(readRecord(file).status, RecordReadResult::Ok);

    // An unended last line is a line all the same, so a cut that leaves the
    // block end alone as the last line (with or without its CR) may end
    // Notes; only those cuts are let through.
    const QByteArrayList lines = splitCrLf(file);
    qsizetype lineStarts = 0;
    for (qsizetype cut = 0; cut < file.size(); ++cut) {
        // A cut at 0 or right after an LF leaves only whole lines.
        const bool afterLine = cut == 0 || file.at(cut - 1) == '\n';
        if (!afterLine && !insideLines)
            continue;
        const QByteArray shortened = file.first(cut);
        // The part after the last LF, with a trailing CR dropped, is the cut file's last line
        // whether or not it is ended.
        QByteArray last = shortened.mid(shortened.lastIndexOf('\n') + 1);
        if (last.endsWith('\r'))
            last.chop(1);
        if (last == End)
            continue;
        const RecordReadResult read = readRecord(shortened);
        if (read.status == RecordReadResult::Ok)
            QFAIL(qPrintable(u"cut after %1 bytes reads as a whole record"_s.arg(cut)));
        // Only the empty file lacks the record marker; every other cut starts with it and must end
        // early, with an empty record.
        QCOMPARE(read.status, cut == 0 ? RecordReadResult::NotARecord : RecordReadResult::EndedEarly);
        QCOMPARE(read.record, CharacterRecord());
        // Counted only at line starts; these are never skipped above, because their last line is
        // empty, not the end marker.
        lineStarts += afterLine;
    }
    // The file ends with CRLF, so the cuts that fall at line starts, including 0, number exactly
    // its lines.
    QCOMPARE(lineStarts, lines.size());
}

// However few bytes the device hands out a read, the one read gathers them
// all: the record comes back the same, the multi-line Cyber found by looking
// ahead on a device that cannot go back, and the device is read to its end,
// all of it lying within the bound.
void TestRecordFormat::shortReads_data()
{
    QTest::addColumn<qint64>("chunk");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<CharacterRecord>("expected");

    QByteArray lfOnly = writeRecord(fullRecord());
    lfOnly.replace("\r\n", "\n");
    CharacterRecord longLines = fullRecord();
    const QString line(10000, u'x');
    longLines[F::Adept] = line + u'\n' + line;
    longLines[F::Cyber] = line + u'\n' + line + u"\n\u00e7x"_s;
    longLines[F::Notes] = QString(100000, u'\u00e6');
    const std::tuple<const char *, QByteArray, CharacterRecord> records[] = {
        {"record right after start", writeRecord(startRecord()), startRecord()},
        {"full record", writeRecord(fullRecord()), fullRecord()},
        {"full record, lines ended by LF alone", lfOnly, fullRecord()},
        {"long lines, Cyber of three", writeRecord(longLines), longLines},
    };
    // Chunks of 1, 2 and 3 bytes, and one either side of 4096; with four files this makes 20 rows.
    for (qint64 chunk : {1, 2, 3, 4095, 4097}) {
        for (const auto &[name, file, record] : records)
            QTest::addRow("%s, %lld bytes a read", name, chunk) << chunk << file << record;
    }
}

void TestRecordFormat::shortReads()
{
    QFETCH(qint64, chunk);
    QFETCH(QByteArray, file);
    QFETCH(CharacterRecord, expected);

    // After follows the record, so that reading to the device's end covers bytes beyond the
    // record.
    ChunkedDevice device(file + After, chunk);
    const RecordReadResult read = readRecord(device);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(firstDifference(read.record, expected), QString());
    // Every byte, including After, was handed out: the reader drained the whole device.
    QCOMPARE(device.handedOut(), device.size());
}

// A record is at most MaxRecordFileSize bytes, from its first byte to the end
// of the line that ends Notes, wherever its long text stands. The reader
// takes one byte past the bound, and nothing further.
void TestRecordFormat::recordSizeBound_data()
{
    QTest::addColumn<int>("field");     // the text made long
    QTest::addColumn<QString>("start"); // its lines ahead of the long one
    QTest::addColumn<int>("over");      // bytes past the bound

    // Four placements of the long text, each exactly at the bound and one byte past it, make eight
    // rows.
    const std::tuple<const char *, int, QString> texts[] = {
        {"Name", F::Name, QString()},
        {"Cyber", F::Cyber, QString()},
        {"Cyber of three lines", F::Cyber, u"a\nb\n"_s},
        {"Notes", F::Notes, u"a\n"_s},
    };
    for (const auto &[name, field, start] : texts) {
        QTest::addRow("%s: exactly at the bound", name) << field << start << 0;
        QTest::addRow("%s: one byte past it", name) << field << start << 1;
    }
}

void TestRecordFormat::recordSizeBound()
{
    QFETCH(int, field);
    QFETCH(QString, start);
    QFETCH(int, over);

    CharacterRecord record = fullRecord();
    // Sets the lines that come ahead of the long one; the padding is then added to this field.
    record.fields[field] = start;
    padToFileSize(record, F::Field(field), MaxRecordFileSize + over);
    const QByteArray file = writeRecord(record);
    QCOMPARE(file.size(), MaxRecordFileSize + over);

    QBuffer device;
    // More lines lie beyond the record, so the position checked below shows the reader stopped on
    // its own and did not run out of data.
    device.setData(file + "more lines\r\nafter the record\r\n");
    QVERIFY(device.open(QIODevice::ReadOnly));
    const RecordReadResult read = readRecord(device);
    if (over == 0) {
        QCOMPARE(read.status, RecordReadResult::Ok);
        QCOMPARE(firstDifference(read.record, record), QString());
    } else {
        QCOMPARE(read.status, RecordReadResult::TooLarge);
        QCOMPARE(read.record, CharacterRecord());
    }
    // In both cases the reader took exactly one byte past the bound.
    QCOMPARE(device.pos(), MaxRecordFileSize + 1);
}

// A valid record of 100 MB, Notes being 50 million empty lines, is turned
// away, having read one byte past the bound and nothing further.
void TestRecordFormat::notesOfFiftyMillionLines()
{
    QByteArray head = writeRecord(startRecord());
    // The last five bytes are Notes' empty line's CRLF and the one-byte end marker with its CRLF,
    // so the head ends with the block start's CRLF.
    head.chop(5); // Notes' one empty line and the block end
    // 50 million CRLFs are 50 million empty Notes lines, read 64 KiB at a time, with the end
    // marker as tail.
    ChunkedDevice device(head, 1 << 16, "\r\n", 50'000'000, End + "\r\n");
    // 2299 head bytes, 100,000,000 fill bytes and 3 tail bytes, the same as 2304 + 2 * (50,000,000
    // - 1).
    QCOMPARE(device.size(), 2304 + 2 * (50'000'000 - 1));

    const RecordReadResult read = readRecord(device);
    QCOMPARE(read.status, RecordReadResult::TooLarge);
    QCOMPARE(read.record, CharacterRecord());
    QCOMPARE(device.handedOut(), MaxRecordFileSize + 1);
}

// A device that cannot be read gives no record, even where the part that
// could not be read lies after the end of one.
void TestRecordFormat::readErrorFails_data()
{
    // Reads fail once they would take the device past this many bytes.
    QTest::addColumn<qint64>("failPast"); // bytes handed out before the reads fail

    const qint64 size = writeRecord(fullRecord()).size();
    QTest::newRow("on the first read") << qint64(0);
    QTest::newRow("inside the record") << size / 2;
    // Four bytes into After: the record itself reads whole, yet the failed read still fails the
    // result.
    QTest::newRow("after the record") << size + 4;
}

void TestRecordFormat::readErrorFails()
{
    QFETCH(qint64, failPast);
    // Reads of four bytes, so the failure hits near the set position.
    ChunkedDevice device(writeRecord(fullRecord()) + After, 4);
    device.failPast(failPast);
    const RecordReadResult read = readRecord(device);
    QCOMPARE(read.status, RecordReadResult::EndedEarly);
    QCOMPARE(read.record, CharacterRecord());
}

// A file of 2 GiB, all but its head a hole of zero bytes, is read no further
// than one byte past the bound, whatever its head holds.
void TestRecordFormat::sparseFileReadUpToTheBound_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");

    QTest::newRow("no record") << QByteArray() << int(RecordReadResult::NotARecord);
    // The zero bytes after the marker line contain no LF, so the second line never ends and the
    // bound is crossed.
    QTest::newRow("the marker line, then no line end") << R + "\r\n" << int(RecordReadResult::TooLarge);
    QTest::newRow("a record") << writeRecord(fullRecord()) << int(RecordReadResult::Ok);
}

void TestRecordFormat::sparseFileReadUpToTheBound()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(head), head.size());
    // 2 GiB is qint64(2) << 30; resizing only extends the file, leaving a hole of zeros after the
    // head.
    if (!file.resize(qint64(2) << 30))
        QSKIP("no file of 2 GiB can be made here");
    // Writing left the position at the end of the head, so it is moved back for the reader.
    QVERIFY(file.seek(0));

    const RecordReadResult read = readRecord(file);
    QCOMPARE(int(read.status), status);
    // Every case stops one byte past the bound, even the one with a whole record at its start.
    QCOMPARE(file.pos(), MaxRecordFileSize + 1);
}

void TestRecordFormat::replacedCharactersAreCounted()
{
    CharacterRecord record = startRecord();
    // One unmappable letter here, two in Notes (the emoji, one code point though two UTF-16 units,
    // and the ideograph) and one in the vehicle cell make 4, each written as '?'.
    record[F::Name] = u"Ωmega"_s;
    record[F::Notes] = u"a\U0001F600b\n中"_s;
    record.vehicles.setCell(50, VehicleRow::Mods, u"Ω"_s);
    int unmappable = -1;
    const QByteArray file = writeRecord(record, &unmappable);
    QCOMPARE(unmappable, 4);
    const RecordReadResult read = readRecord(file);
    QCOMPARE(read.status, RecordReadResult::Ok);
    QCOMPARE(read.record[F::Name], u"?mega"_s);
    QCOMPARE(read.record[F::Notes], u"a?b\n?"_s);
    QCOMPARE(read.record.vehicles.cell(50, VehicleRow::Mods), u"?"_s);

    // The count is reset to 0 rather than added to the 4 from before, and the start record still
    // writes 2304 bytes.
    QCOMPARE(writeRecord(startRecord(), &unmappable).size(), 2304);
    QCOMPARE(unmappable, 0);
}

// No application object is made; the tests need only Qt Core and QtTest.
QTEST_APPLESS_MAIN(TestRecordFormat)
#include "tst_record_format.moc"
