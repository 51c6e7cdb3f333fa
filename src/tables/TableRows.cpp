/*
 * Positions here count from 0, while RecordTable's rows count from 1, so each method adds one
 * before it touches m_rows.
 */
#include "tables/TableRows.h"

bool TableRows::addRow()
{
    if (m_count >= RecordTable::RowCount)
        return false;
    ++m_count;
    return true;
}

void TableRows::storeRow(int position, const QStringList &cells)
{
    Q_ASSERT(position >= 0 && position < m_count);
    m_rows.setRow(position + 1, cells);
}

void TableRows::removeRow(int position)
{
    Q_ASSERT(position >= 0 && position < m_count);
    // Removing position 1 with count 3 copies row 3 into row 2, then row 4 into row 3, and so on
    // up to row 49, then empties row 50.
    --m_count;
    for (int row = position + 1; row < RecordTable::RowCount; ++row)
        m_rows.setRow(row, m_rows.row(row + 1));
    m_rows.setRow(RecordTable::RowCount, QStringList(columnCount(), QString()));
}

void TableRows::loadAll(const RecordTable &rows)
{
    Q_ASSERT(rows.columnCount() == columnCount());
    m_rows = rows;
    m_count = RecordTable::RowCount;
}
