#include "record/RecordReader.h"

#include "record/Cp1252.h"
#include "record/RecordFormat.h"

#include <QIODevice>

#include <algorithm>

namespace {

bool isMarker(QByteArrayView line, unsigned char marker)
{
    return line.size() == 1 && static_cast<unsigned char>(line[0]) == marker;
}

bool isMarkerByte(unsigned char byte)
{
    switch (byte) {
    case RecordMarker::Record:
    case RecordMarker::BeforeSkills:
    case RecordMarker::AfterSkills:
    case RecordMarker::AfterSpells:
    case RecordMarker::AfterAdept:
    case RecordMarker::BlockStart:
    case RecordMarker::BlockEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

bool isMarkerLine(QByteArrayView line)
{
    return line.size() == 1 && isMarkerByte(static_cast<unsigned char>(line[0]));
}

namespace {

class RecordParser
{
public:
    // Of the bytes, no more than one past the bound is ever looked at: that
    // one tells a record that goes on past it.
    explicit RecordParser(QByteArrayView bytes)
        : m_bytes(bytes.first(std::min<qsizetype>(bytes.size(), MaxRecordFileSize + 1)))
    {
    }

    RecordReadResult::Status parse(CharacterRecord &record)
    {
        if (!readLine() || !isMarker(m_current, RecordMarker::Record))
            return RecordReadResult::NotARecord;
        return readFields(record) ? RecordReadResult::Ok : m_failure;
    }

private:
    bool readFields(CharacterRecord &record)
    {
        using F = CharacterRecord;
        for (int field = F::Name; field <= F::Reaction; ++field) {
            if (!readValue(record.fields[field]))
                return false;
        }
        if (!readSkillsStart()
            || !readBlock(RecordMarker::AfterSkills, record[F::Skills])
            || !readBlock(RecordMarker::AfterSpells, record[F::Spells])
            || !readBlock(RecordMarker::AfterAdept, record[F::Adept])
            || !readCyber(record[F::Cyber])
            || !readTable(record.contacts)
            || !readTable(record.lifestyles)
            || !readTable(record.vehicles))
            return false;
        for (int field = F::DeckType; field <= F::DeckInitiative; ++field) {
            if (!readValue(record.fields[field]))
                return false;
        }
        for (F::Field field : {F::Programs, F::Weapons, F::Gear, F::Notes}) {
            if (!readLine() || !readBlock(RecordMarker::BlockEnd, record[field]))
                return false;
        }
        return true;
    }

    // The next line as m_current, without its line end: LF, or CR LF, or the
    // end of the bytes. False at the end of the bytes, and for a line that
    // would take the record past MaxRecordFileSize.
    bool readLine()
    {
        if (m_next == m_bytes.size()) {
            m_failure = RecordReadResult::EndedEarly;
            return false;
        }
        const qsizetype lf = m_bytes.indexOf('\n', m_next);
        const qsizetype end = lf < 0 ? m_bytes.size() : lf + 1;
        if (end > MaxRecordFileSize) {
            m_failure = RecordReadResult::TooLarge;
            return false;
        }
        m_current = m_bytes.sliced(m_next, end - m_next);
        m_next = end;
        if (m_current.endsWith('\n'))
            m_current.chop(1);
        if (m_current.endsWith('\r'))
            m_current.chop(1);
        return true;
    }

    bool readValue(QString &value)
    {
        if (!readLine())
            return false;
        value = fromCp1252(m_current);
        return true;
    }

    // The line ahead of Skills is read as a field: up to its first comma, the
    // rest of the line skipped.
    bool readSkillsStart()
    {
        if (!readLine())
            return false;
        const qsizetype comma = m_current.indexOf(',');
        if (comma >= 0)
            m_current.truncate(comma);
        return true;
    }

    // The current line opens the block and is never kept; it is tested against
    // the end marker like every line after it. A text's lines are joined by
    // "\n", so the line breaks written survive, empty lines included.
    bool readBlock(unsigned char end, QString &text)
    {
        text.clear();
        bool first = true;
        while (!isMarker(m_current, end)) {
            if (!readLine())
                return false;
            if (!isMarker(m_current, end))
                appendLine(text, first);
        }
        return true;
    }

    void appendLine(QString &text, bool &first)
    {
        if (!first)
            text += u'\n';
        text += fromCp1252(m_current);
        first = false;
    }

    // Cyber is the one text with no marker after it. Contact row 1 begins
    // with two single lines (Name, Profession) and the block start, so a Cyber
    // of n lines puts that block start n + 2 lines after Cyber's first line:
    // the fourth line is the block start when Cyber is one line, and text when
    // it is more. So a marker as the fourth line (whichever, as a file of
    // another origin may hold) means one line, read by position; otherwise
    // Cyber runs up to two lines ahead of the next marker line, if that is the
    // block start. This is exact while no line of Cyber or of contact row 1's
    // Name and Profession is a marker byte alone.
    //
    // The look-ahead ends where it began, so the lines it went over are then
    // read for good.
    qsizetype cyberLineCount()
    {
        const qsizetype start = m_next;
        qsizetype count = 1;
        for (qsizetype index = 0; readLine(); ++index) {
            if (index < 3 || !isMarkerLine(m_current))
                continue;
            if (index > 3 && isMarker(m_current, RecordMarker::BlockStart))
                count = index - 2;
            break;
        }
        m_next = start;
        return count;
    }

    bool readCyber(QString &cyber)
    {
        bool first = true;
        for (qsizetype left = cyberLineCount(); left > 0; --left) {
            if (!readLine())
                return false;
            appendLine(cyber, first);
        }
        return true;
    }

    bool readTable(RecordTable &table)
    {
        const int last = table.columnCount() - 1;
        for (int row = 1; row <= RecordTable::RowCount; ++row) {
            for (int column = 0; column < last; ++column) {
                QString value;
                if (!readValue(value))
                    return false;
                table.setCell(row, column, value);
            }
            QString text;
            if (!readLine() || !readBlock(RecordMarker::BlockEnd, text))
                return false;
            table.setCell(row, last, text);
        }
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_next = 0;      // where the line after the current one begins
    QByteArrayView m_current; // the line read last, without its line end, or a part of it
    RecordReadResult::Status m_failure = RecordReadResult::EndedEarly;
};

} // namespace

RecordReadResult readRecord(QByteArrayView bytes)
{
    RecordReadResult result;
    result.status = RecordParser(bytes).parse(result.record);
    if (result.status != RecordReadResult::Ok)
        result.record = CharacterRecord();
    return result;
}

std::optional<QByteArray> readRecordBytes(QIODevice &device)
{
    // A record ends within MaxRecordFileSize bytes, so one byte more tells
    // all: whatever follows stays unread, however large. The buffer is only
    // reserved at first; what a short file leaves of it is never touched.
    QByteArray bytes(MaxRecordFileSize + 1, Qt::Uninitialized);
    qint64 size = 0;
    while (size < bytes.size()) {
        const qint64 got = device.read(bytes.data() + size, bytes.size() - size);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        size += got;
    }
    bytes.truncate(size);
    return bytes;
}

RecordReadResult readRecord(QIODevice &device)
{
    const std::optional<QByteArray> bytes = readRecordBytes(device);
    if (!bytes)
        return {RecordReadResult::EndedEarly, {}};
    return readRecord(*bytes);
}
