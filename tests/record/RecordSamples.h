#pragma once

// Sample records and small helpers shared by the record tests.

#include "record/CharacterRecord.h"
#include "record/RecordWriter.h"

#include <QByteArrayList>
#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(CharacterRecord)

namespace RecordSamples {

using namespace Qt::StringLiterals;

// The record as the window holds it right after start: every text empty but
// the deck's Evasion, which is one blank.
inline CharacterRecord startRecord()
{
    CharacterRecord record;
    record[CharacterRecord::DeckEvasion] = QStringLiteral(" ");
    return record;
}

// Every field and every cell of the 150 rows filled. The multi-line texts have
// several lines, empty lines, final line breaks and Windows-1252 letters; the
// single-line ones commas, quotes and blanks at either end. No line is a marker
// letter alone.
inline CharacterRecord fullRecord()
{
    using F = CharacterRecord;
    CharacterRecord r;
    const QString singles[] = {
        u"\"Ghost\", the decker"_s, u"27"_s, u"Männlich"_s, u"Elf"_s, u"1,85 m"_s, u"72 kg "_s,
        u"3"_s, u" 4"_s, u"5 (7)"_s, u"0"_s, u"–"_s, u"5 + 2D6"_s,
        u"2"_s, u"6"_s, u"5"_s, u"4.8"_s, u"5"_s,
    };
    for (int field = F::Name; field <= F::Reaction; ++field)
        r.fields[field] = singles[field];
    r[F::Skills] = u"Computer 6\nElectronics 4\n\nEtiquette (Street) 3\n"_s;
    r[F::Spells] = u"none"_s;
    r[F::Adept] = u"\n\n"_s;
    r[F::Cyber] = u"Datajack\n  Encephalon 2\nCybereyes: low-light, flare comp €3000"_s;
    for (int row = 1; row <= RecordTable::RowCount; ++row) {
        const QString n = QString::number(row);
        const QString notes[] = {
            u"Meets at the Æsir bar\nowes me ¥500\n"_s.replace(u'¥', u'€'),
            QString(),
            u"line one\n\nline three, « quoted »"_s,
            u"Señor "_s + n,
        };
        r.contacts.setRow(row, {u"Contact "_s + n, u"Fixer ‰"_s + n, notes[row % 4]});
        r.lifestyles.setRow(row, {u"Flat "_s + n + u", Redmond"_s, n + u"000¥"_s.replace(u'¥', u'£'),
                                  notes[(row + 1) % 4]});
        r.vehicles.setRow(row, {u"Ford Américar "_s + n, u"2/0"_s, u"90"_s, u"5"_s, u"1"_s, u"4 "_s + n,
                                notes[(row + 2) % 4]});
    }
    const QString deck[] = {u"Fuchi Cyber-6"_s, u"3"_s, u"4"_s, u"2"_s, u"5"_s, u"5"_s, u"12"_s};
    for (int field = F::DeckType; field <= F::DeckInitiative; ++field)
        r.fields[field] = deck[field - F::DeckType];
    r[F::Programs] = u"Attack 6\nSleaze 5\nMirrors ™ 3\n"_s;
    r[F::Weapons] = u"Ares Predator\n\n"_s;
    r[F::Gear] = u"Trenchcoat\nŠkoda keys\nœuvre"_s;
    r[F::Notes] = u"Owes Ÿvonne a favour.\n\n\nç and È are letters here, not alone.\n"_s;
    return r;
}

// Lengthens a text of the record by 'x's so that its file takes exactly
// `size` bytes.
inline void padToFileSize(CharacterRecord &record, CharacterRecord::Field field, qint64 size)
{
    record[field] += QString(size - writeRecord(record).size(), u'x');
}

// Where two records first differ, or the empty text when they are equal.
inline QString firstDifference(const CharacterRecord &a, const CharacterRecord &b)
{
    auto quoted = [](const QString &text) { return u'"' + QString(text).replace(u'\n', u"\\n"_s) + u'"'; };
    for (int field = 0; field < CharacterRecord::FieldCount; ++field) {
        if (a.fields[field] != b.fields[field])
            return u"field %1: %2 vs %3"_s.arg(field).arg(quoted(a.fields[field]), quoted(b.fields[field]));
    }
    const std::pair<const RecordTable *, const RecordTable *> tables[] = {
        {&a.contacts, &b.contacts}, {&a.lifestyles, &b.lifestyles}, {&a.vehicles, &b.vehicles}};
    for (int t = 0; t < 3; ++t) {
        for (int row = 1; row <= RecordTable::RowCount; ++row) {
            for (int column = 0; column < tables[t].first->columnCount(); ++column) {
                const QString &x = tables[t].first->cell(row, column);
                const QString &y = tables[t].second->cell(row, column);
                if (x != y)
                    return u"table %1 row %2 column %3: %4 vs %5"_s.arg(t).arg(row).arg(column).arg(quoted(x),
                                                                                              quoted(y));
            }
        }
    }
    return QString();
}

// The lines of a file without their CR LF (a file that ends in CR LF has no
// empty line after it).
inline QByteArrayList splitCrLf(const QByteArray &bytes)
{
    QByteArrayList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            end = bytes.size();
        lines << bytes.mid(start, end - start);
        start = end + 2;
    }
    return lines;
}

inline QByteArray joinCrLf(const QByteArrayList &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline QByteArray markerLine(unsigned char marker)
{
    return QByteArray(1, char(marker));
}

} // namespace RecordSamples
