#include "record/RecordReader.h"

#include "record/Cp1252.h"
#include "record/RecordWriter.h"

#include <QBuffer>

namespace {

QString decoded(QByteArrayView line)
{
    return fromCp1252(QByteArray::fromRawData(line.data(), line.size()));
}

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

// Lines come from a device as they are needed, a piece at a time, so reading
// stops at the line that ends Notes and holds no more of the file than one
// piece and the line being read.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : m_device(device) {}

    // The next line whole, without its line end. It stays valid until the next
    // read. False at the end of the device; text after the last LF is a line
    // of its own.
    bool next(QByteArrayView &line)
    {
        if (!fill())
            return false;
        QByteArrayView rest = unread();
        qsizetype lf = rest.indexOf('\n');
        if (lf >= 0) {
            // Most lines lie within one piece and are not copied.
            line = rest.first(lf);
            m_begin += lf + 1;
        } else {
            m_line.truncate(0);
            do {
                rest = unread();
                lf = rest.indexOf('\n');
                m_line.append(lf < 0 ? rest : rest.first(lf));
                m_begin += lf < 0 ? rest.size() : lf + 1;
            } while (lf < 0 && fill());
            line = m_line;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        return true;
    }

    static constexpr int NoLine = -2;
    static constexpr int NotOneByte = -1;

    enum Rest { PassOverRest, LeaveRest };

    // The next line, kept only as far as a marker test needs: its byte when
    // the line is one byte alone, NotOneByte otherwise, NoLine at the end. The
    // rest of a longer line is passed over, so a line of any length costs no
    // memory, or left unread where nothing more is read.
    int nextLoneByte(Rest rest = PassOverRest)
    {
        if (!fill())
            return NoLine;
        // Three bytes tell: a marker byte alone keeps no more than one CR.
        char head[3];
        qsizetype size = 0;
        bool ended = false;
        while (size < qsizetype(sizeof head) && fill()) {
            const char byte = m_piece.at(m_begin++);
            if (byte == '\n') {
                ended = true;
                break;
            }
            head[size++] = byte;
        }
        if (!ended && size == qsizetype(sizeof head)) {
            if (rest == PassOverRest)
                skipRestOfLine();
            return NotOneByte;
        }
        QByteArrayView line(head, size);
        if (line.endsWith('\r'))
            line.chop(1);
        return line.size() == 1 ? static_cast<unsigned char>(line[0]) : NotOneByte;
    }

    qint64 position() const { return m_device.pos() - (m_end - m_begin); }

    bool seek(qint64 position)
    {
        m_begin = m_end = 0;
        return m_device.seek(position);
    }

private:
    QByteArrayView unread() const { return QByteArrayView(m_piece.constData() + m_begin, m_end - m_begin); }

    // Whether there is an unread byte, reading the next piece when the last
    // is used up. False at the end of the device, and on a read error, which
    // the device keeps.
    bool fill()
    {
        if (m_begin < m_end)
            return true;
        m_piece.resize(PieceSize);
        const qint64 got = m_device.read(m_piece.data(), PieceSize);
        m_begin = 0;
        m_end = got > 0 ? got : 0;
        return m_end > 0;
    }

    void skipRestOfLine()
    {
        while (fill()) {
            const qsizetype lf = unread().indexOf('\n');
            if (lf >= 0) {
                m_begin += lf + 1;
                return;
            }
            m_begin = m_end;
        }
    }

    static constexpr qsizetype PieceSize = 4096;

    QIODevice &m_device;
    QByteArray m_piece;
    qsizetype m_begin = 0; // the unread bytes of the piece, m_begin up to m_end
    qsizetype m_end = 0;
    QByteArray m_line; // a line longer than what was left of its piece
};

class RecordParser
{
public:
    explicit RecordParser(QIODevice &device) : m_lines(device) {}

    RecordReadResult::Status parse(CharacterRecord &record)
    {
        using F = CharacterRecord;
        // The first line decides before anything else is read, so a large
        // file that is no record, one long line or not, costs nothing.
        if (m_lines.nextLoneByte(LineReader::LeaveRest) != RecordMarker::Record)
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
        // What was read past the record goes back, so that the device stands
        // right after it.
        if (!m_lines.seek(m_lines.position()))
            return RecordReadResult::EndedEarly;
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
    //
    // The look-ahead keeps no line: it tests each one for a marker byte alone
    // and then goes back to where it began, so its memory stays small however
    // far it runs. Zero on a device that cannot go back.
    qint64 cyberLineCount()
    {
        const qint64 start = m_lines.position();
        qint64 count = 1;
        for (qint64 index = 0;; ++index) {
            const int byte = m_lines.nextLoneByte();
            if (byte == LineReader::NoLine)
                break;
            if (index < 3 || byte < 0 || !isMarkerByte(static_cast<unsigned char>(byte)))
                continue;
            if (index > 3 && byte == RecordMarker::BlockStart)
                count = index - 2;
            break;
        }
        // The current line lay in what the look-ahead read over.
        m_current = {};
        return m_lines.seek(start) ? count : 0;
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

    LineReader m_lines;
    QByteArrayView m_current;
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
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return readRecord(buffer);
}
