#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The columns of the three tables, in file order. Each row type's last
// column is its one multi-line column.
namespace ContactRow {
enum Column { Name, Profession, Notes, ColumnCount };
}
namespace LifestyleRow {
enum Column { Where, Cost, Notes, ColumnCount };
}
namespace VehicleRow {
enum Column { Name, BA, Speed, Handling, Auto, Seating, Mods, ColumnCount };
}

// Exactly 50 rows, numbered 1 to 50, each a fixed number of text cells.
// The rows always exist, used or not; every cell starts empty.
class RecordTable
{
public:
    static constexpr int RowCount = 50;

    explicit RecordTable(int columnCount) : m_columnCount(columnCount)
    {
        for (QStringList &row : m_rows)
            row = QStringList(columnCount, QString());
    }

    int columnCount() const { return m_columnCount; }

    // row is 1..50, column 0..columnCount()-1
    const QString &cell(int row, int column) const { return m_rows.at(row - 1).at(column); }
    void setCell(int row, int column, const QString &text) { m_rows[row - 1][column] = text; }

    const QStringList &row(int row) const { return m_rows.at(row - 1); }
    void setRow(int row, const QStringList &cells)
    {
        Q_ASSERT(cells.size() == m_columnCount);
        m_rows[row - 1] = cells;
    }

    friend bool operator==(const RecordTable &, const RecordTable &) = default;

private:
    int m_columnCount;
    std::array<QStringList, RowCount> m_rows;
};
