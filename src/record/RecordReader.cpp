#include "record/RecordReader.h"

#include "record/Cp1252.h"
#include "record/RecordWriter.h"

namespace {

QString decoded(QByteArrayView line)
{
    return fromCp1252(QByteArray::fromRawData(line.data(), line.size()));
}

bool isMarker(QByteArrayView line, unsigned char marker)
{
    return line.size() == 1 && static_cast<unsigned char>(line[0]) == marker;
}

} // namespace

bool isMarkerLine(QByteArrayView line)
{
    if (line.size() != 1)
        return false;
    switch (static_cast<unsigned char>(line[0])) {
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

namespace {

class LineReader
{
public:
    explicit LineReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // False once the bytes are used up; text after the last LF is a line of its own.
    bool next(QByteArrayView &line)
    {
        if (m_pos >= m_bytes.size())
            return false;
        const qsizetype lf = m_bytes.indexOf('\n', m_pos);
        const qsizetype end = lf < 0 ? m_bytes.size() : lf;
        line = m_bytes.sliced(m_pos, end - m_pos);
        if (line.endsWith('\r'))
            line.chop(1);
        m_pos = end + 1;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

class RecordParser
{
public:
    explicit RecordParser(QByteArrayView bytes) : m_lines(bytes) {}

    RecordReadResult::Status parse(CharacterRecord &record)
    {
        using F = CharacterRecord;
        if (!readLine() || !isMarker(m_current, RecordMarker::Record))
            return RecordReadResult::NotARecord;
        for (int field = F::Name; field <= F::Reaction; ++field) {
            if (!readValue(record.fields[field]))
                return RecordReadResult::EndedEarly;
        }
        if (!readSkillsStart()
            || !readBlock(RecordMarker::AfterSkills, record[F::Skills])
            || !readBlock(RecordMarker::AfterSpells, record[F::Spells])
            || !readBlock(RecordMarker::AfterAdept, record[F::Adept])
            || !readCyber(record[F::Cyber])
            || !readTable(record.contacts)
            || !readTable(record.lifestyles)
            || !readTable(record.vehicles))
            return RecordReadResult::EndedEarly;
        for (int field = F::DeckType; field <= F::DeckInitiative; ++field) {
            if (!readValue(record.fields[field]))
                return RecordReadResult::EndedEarly;
        }
        for (F::Field field : {F::Programs, F::Weapons, F::Gear, F::Notes}) {
            if (!readLine() || !readBlock(RecordMarker::BlockEnd, record[field]))
                return RecordReadResult::EndedEarly;
        }
        return RecordReadResult::Ok;
    }

private:
    bool readLine() { return m_lines.next(m_current); }

    bool readValue(QString &value)
    {
        if (!readLine())
            return false;
        value = decoded(m_current);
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
        text += decoded(m_current);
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
    int cyberLineCount() const
    {
        LineReader probe = m_lines;
        QByteArrayView line;
        for (int index = 0; probe.next(line); ++index) {
            if (index < 3 || !isMarkerLine(line))
                continue;
            if (index > 3 && isMarker(line, RecordMarker::BlockStart))
                return index - 2;
            break;
        }
        return 1;
    }

    bool readCyber(QString &cyber)
    {
        bool first = true;
        for (int count = cyberLineCount(); count > 0; --count) {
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

    LineReader m_lines;
    QByteArrayView m_current;
};

} // namespace

RecordReadResult readRecord(const QByteArray &bytes)
{
    RecordReadResult result;
    result.status = RecordParser(bytes).parse(result.record);
    if (result.status != RecordReadResult::Ok)
        result.record = CharacterRecord();
    return result;
}
