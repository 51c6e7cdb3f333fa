#pragma once

#include "record/RecordTable.h"

#include <QString>
#include <QStringList>

// A table's 50 rows and the number of them in use, with the row side of
// New Record, Save and Delete. Positions count from 0, as the list's entries
// do: position k stands for row k + 1.
//
// Every operation keeps the rows beyond the count empty, so the row that
// New Record takes into use is always an empty one.
class TableRows
{
public:
    explicit TableRows(int columnCount) : m_rows(columnCount) {}

    int columnCount() const { return m_rows.columnCount(); }
    const RecordTable &rows() const { return m_rows; }
    int count() const { return m_count; }
    const QStringList &rowAt(int position) const { return m_rows.row(position + 1); }

    // One more row in use, unless all 50 are; its cells stay as they are.
    // Returns false, changing nothing, at the limit.
    bool addRow();
    // Puts cells (one per column) into the row at position, 0 <= position < count().
    void storeRow(int position, const QStringList &cells);
    // Takes the row at position, 0 <= position < count(), out of use: the rows
    // below move up one place and row 50 is emptied.
    void removeRow(int position);
    // Every cell from rows; all 50 rows count as in use.
    void loadAll(const RecordTable &rows);

private:
    RecordTable m_rows;
    int m_count = 0;
};
