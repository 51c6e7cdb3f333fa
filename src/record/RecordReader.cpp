#include "record/RecordReader.h"

#include "record/Cp1252.h"
#include "record/RecordWriter.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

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
    explicit RecordParser(QIODevice &device) : m_device(device) {}

    RecordReadResult::Status parse(CharacterRecord &record)
    {
        // The first line decides before anything else is read, from no more
        // than its first three bytes, so a large file that is no record, one
        // long line or not, costs nothing.
        if (!readLine(3) || !isMarker(m_current, RecordMarker::Record))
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
    // end of the device. False at the end of the device, on a read error, and
    // for a line longer than `longest` bytes with its line end or one that
    // would take the record past MaxRecordFileSize; of such a line no more
    // than one byte too many is read, so no line floods the memory.
    bool readLine(qint64 longest = MaxRecordFileSize)
    {
        const qint64 most = std::min(longest, m_left);
        qint64 size = 0;
        qint64 room = 0;
        qint64 got = 0;
        do {
            // Room for one byte past `most`, which tells that the line is too
            // long, and for the '\0' that readLine() puts after what it read.
            if (m_line.size() < size + 2)
                m_line.resize(std::min<qint64>(std::max<qint64>(2 * m_line.size(), 4096), most + 2));
            room = std::min<qint64>(m_line.size(), most + 2) - size;
            got = m_device.readLine(m_line.data() + size, room);
            size += std::max<qint64>(got, 0);
        } while (got == room - 1 && m_line.at(size - 1) != '\n' && size <= most);
        if (size == 0 || size > most) {
            m_failure = size > m_left ? RecordReadResult::TooLarge : RecordReadResult::EndedEarly;
            return false;
        }
        m_left -= size;
        m_current = QByteArrayView(m_line.constData(), size);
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
    // The look-ahead goes back to where it began, and the lines it read count
    // again towards the bound when they are read for good. Zero on a device
    // that cannot go back.
    qint64 cyberLineCount()
    {
        const qint64 start = m_device.pos();
        const qint64 left = m_left;
        qint64 count = 1;
        for (qint64 index = 0; readLine(); ++index) {
            if (index < 3 || !isMarkerLine(m_current))
                continue;
            if (index > 3 && isMarker(m_current, RecordMarker::BlockStart))
                count = index - 2;
            break;
        }
        m_left = left;
        m_failure = RecordReadResult::EndedEarly;
        return m_device.seek(start) ? count : 0;
    }

    bool readCyber(QString &cyber)
    {
        const qint64 count = cyberLineCount();
        if (count == 0)
            return false;
        bool first = true;
        for (qint64 left = count; left > 0; --left) {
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

    QIODevice &m_device;
    qint64 m_left = MaxRecordFileSize; // what the record may still take
    QByteArray m_line;                 // the line read last, and room for longer ones
    QByteArrayView m_current;          // that line without its line end, or a part of it
    RecordReadResult::Status m_failure = RecordReadResult::EndedEarly;
};

// QBuffer reads a line a byte at a time; this one takes it in one piece,
// straight out of the bytes it was given, which it does not copy.
class LineBuffer final : public QBuffer
{
protected:
    qint64 readLineData(char *data, qint64 maxSize) override
    {
        QByteArrayView rest = QByteArrayView(QBuffer::data()).sliced(std::min(pos(), size()));
        rest.truncate(std::min<qint64>(maxSize, rest.size()));
        const qsizetype lf = rest.indexOf('\n');
        if (lf >= 0)
            rest.truncate(lf + 1);
        if (!rest.isEmpty())
            std::memcpy(data, rest.data(), rest.size());
        return rest.size();
    }
};

} // namespace

RecordReadResult readRecord(QIODevice &device)
{
    RecordReadResult result;
    result.status = RecordParser(device).parse(result.record);
    if (result.status != RecordReadResult::Ok)
        result.record = CharacterRecord();
    return result;
}

RecordReadResult readRecord(const QByteArray &bytes)
{
    LineBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return readRecord(buffer);
}
