/*
 * Builds a whole record file in memory. LineWriter gathers the bytes and a running count of
 * characters written as '?'. writeRecord calls it in the one fixed order that the reader's parser
 * walks: the marker lines, single-line fields, texts, the three tables, then the four marked
 * blocks.
 */
#include "record/RecordWriter.h"

#include "record/Cp1252.h"
#include "record/RecordFormat.h"

namespace {

class LineWriter
{
public:
    void marker(unsigned char byte)
    {
        m_bytes.append(char(byte));
        m_bytes.append("\r\n");
    }

    // A value goes out as it is held; only its line breaks become CR LF.
    void value(const QString &text)
    {
        // Each part between "\n" breaks goes out as its own CR LF line, so "a\nb" becomes two
        // lines.
        for (QStringView line : QStringView(text).tokenize(u'\n')) {
            // The count that appendCp1252 returns is added up over every value of the record.
            m_unmappable += appendCp1252(m_bytes, line);
            m_bytes.append("\r\n", 2);
        }
    }

    void block(const QString &text)
    {
        marker(RecordMarker::BlockStart);
        value(text);
        marker(RecordMarker::BlockEnd);
    }

    void table(const RecordTable &table)
    {
        const int last = table.columnCount() - 1;
        for (int row = 1; row <= RecordTable::RowCount; ++row) {
            for (int column = 0; column < last; ++column)
                value(table.cell(row, column));
            // Each row's last column is its multi-line one, so it is wrapped in BlockStart and
            // BlockEnd, as the reader's readTable expects.
            block(table.cell(row, last));
        }
    }

    QByteArray bytes() const { return m_bytes; }
    int unmappable() const { return m_unmappable; }

private:
    QByteArray m_bytes;
    int m_unmappable = 0;
};

} // namespace

QByteArray writeRecord(const CharacterRecord &record, int *unmappable)
{
    using F = CharacterRecord;
    LineWriter out;
    out.marker(RecordMarker::Record);
    for (int field = F::Name; field <= F::Reaction; ++field)
        out.value(record.fields[field]);
    out.marker(RecordMarker::BeforeSkills);
    out.value(record[F::Skills]);
    out.marker(RecordMarker::AfterSkills);
    out.value(record[F::Spells]);
    out.marker(RecordMarker::AfterSpells);
    out.value(record[F::Adept]);
    out.marker(RecordMarker::AfterAdept);
    // Cyber has no marker after it: contact row 1 follows its last line.
    out.value(record[F::Cyber]);
    out.table(record.contacts);
    out.table(record.lifestyles);
    out.table(record.vehicles);
    for (int field = F::DeckType; field <= F::DeckInitiative; ++field)
        out.value(record.fields[field]);
    out.block(record[F::Programs]);
    out.block(record[F::Weapons]);
    out.block(record[F::Gear]);
    out.block(record[F::Notes]);
    // The count is optional: a null pointer skips it.
    if (unmappable)
        *unmappable = out.unmappable();
    return out.bytes();
}
