/*
 * Tests TableRows on its own, without widgets. addRow stops at RowCount, storeRow and rowAt take
 * 0-based positions for the 1-based rows of a RecordTable, loadAll puts every row in use, and
 * removeRow moves the later rows up. After steps that change the count, a helper checks that every
 * row beyond the count is still empty.
 */
#include "tables/TableRows.h"

#include <QTest>

namespace {
// A full table whose every cell names its row and column.
RecordTable numberedTable(int columns)
{
    // Each cell holds its own row and column, for example "r3c1", so a row that has moved shows
    // where it came from.
    RecordTable table(columns);
    for (int row = 1; row <= RecordTable::RowCount; ++row)
        for (int column = 0; column < columns; ++column)
            table.setCell(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
    return table;
}

QStringList emptyRow(int columns)
{
    return QStringList(columns, QString());
}

// The rows beyond the count must be empty; the name of the first that is not.
QString rowBeyondCountInUse(const TableRows &rows)
{
    // Returns a message naming the first non-empty row past the count, or an empty string when
    // there is none.
    for (int row = rows.count() + 1; row <= RecordTable::RowCount; ++row)
        if (rows.rows().row(row) != emptyRow(rows.columnCount()))
            return QStringLiteral("row %1 beyond count %2 holds text").arg(row).arg(rows.count());
    return {};
}
} // namespace

// A macro rather than a function, so that QVERIFY2 returns from the test slot itself. The do-while
// form lets it be used as one statement.
#define CHECK_ROWS_BEYOND_COUNT(rows)                                                              \
    do {                                                                                           \
        const QString fault = rowBeyondCountInUse(rows);                                           \
        QVERIFY2(fault.isEmpty(), qPrintable(fault));                                              \
    } while (false)

class TestTableRows : public QObject
{
    Q_OBJECT
private slots:
    void startsEmpty()
    {
        TableRows rows(VehicleRow::ColumnCount);
        QCOMPARE(rows.count(), 0);
        QCOMPARE(rows.rows(), RecordTable(VehicleRow::ColumnCount));
    }

    void addRowStopsAtFifty()
    {
        TableRows rows(ContactRow::ColumnCount);
        for (int n = 1; n <= RecordTable::RowCount; ++n) {
            QVERIFY(rows.addRow());
            QCOMPARE(rows.count(), n);
        }
        QVERIFY(!rows.addRow());
        QCOMPARE(rows.count(), RecordTable::RowCount);
        QCOMPARE(rows.rows(), RecordTable(ContactRow::ColumnCount));
    }

    // Position 1 maps to row 2. Every other row stays empty, and the count is not changed by
    // storing.
    void storeRowWritesOnlyItsRow()
    {
        TableRows rows(ContactRow::ColumnCount);
        for (int n = 0; n < 3; ++n)
            rows.addRow();
        const QStringList cells{"Ana", "Fixer", "owes me\nmoney"};
        rows.storeRow(1, cells);
        RecordTable expected(ContactRow::ColumnCount);
        expected.setRow(2, cells);
        QCOMPARE(rows.rows(), expected);
        QCOMPARE(rows.rowAt(1), cells);
        QCOMPARE(rows.count(), 3);
    }

    // loadAll replaces what was stored before, and afterwards the table is full.
    void loadAllTakesEveryRow()
    {
        TableRows rows(LifestyleRow::ColumnCount);
        rows.addRow();
        rows.storeRow(0, {"old", "old", "old"});
        const RecordTable table = numberedTable(LifestyleRow::ColumnCount);
        rows.loadAll(table);
        QCOMPARE(rows.rows(), table);
        QCOMPARE(rows.count(), RecordTable::RowCount);
        QVERIFY(!rows.addRow());
    }

    void removeRowMovesTheRowsBelowUp_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 20;
        QTest::newRow("second to last") << 48;
        QTest::newRow("last") << 49;
    }
    // Positions 48 and 49 cover moving only the last row up and removing the last row itself.
    void removeRowMovesTheRowsBelowUp()
    {
        QFETCH(int, position);
        const int columns = VehicleRow::ColumnCount;
        const RecordTable full = numberedTable(columns);
        TableRows rows(columns);
        rows.loadAll(full);

        rows.removeRow(position);

        QCOMPARE(rows.count(), RecordTable::RowCount - 1);
        for (int row = 1; row <= position; ++row)
            QCOMPARE(rows.rows().row(row), full.row(row));
        for (int row = position + 1; row < RecordTable::RowCount; ++row)
            QCOMPARE(rows.rows().row(row), full.row(row + 1));
        QCOMPARE(rows.rows().row(RecordTable::RowCount), emptyRow(columns));
        CHECK_ROWS_BEYOND_COUNT(rows);
    }

    void removeTheOnlyRow()
    {
        TableRows rows(ContactRow::ColumnCount);
        rows.addRow();
        rows.storeRow(0, {"Ana", "Fixer", "notes"});
        rows.removeRow(0);
        QCOMPARE(rows.count(), 0);
        QCOMPARE(rows.rows(), RecordTable(ContactRow::ColumnCount));
    }

    // After a load every row is in use; a removal frees row 50, empty, for
    // the next added row.
    void removalAfterLoadMakesRoomForOneEmptyRow()
    {
        // Removing position 10 from a full table frees row 50. The row added next there is empty,
        // and then the table is full again.
        const int columns = ContactRow::ColumnCount;
        TableRows rows(columns);
        rows.loadAll(numberedTable(columns));
        rows.removeRow(10);
        QVERIFY(rows.addRow());
        QCOMPARE(rows.count(), RecordTable::RowCount);
        QCOMPARE(rows.rowAt(RecordTable::RowCount - 1), emptyRow(columns));
        QVERIFY(!rows.addRow());
    }

    void mixedStepsKeepRowsBeyondCountEmpty()
    {
        const int columns = LifestyleRow::ColumnCount;
        TableRows rows(columns);
        for (int n = 0; n < 5; ++n) {
            rows.addRow();
            rows.storeRow(n, {QString::number(n), "cost", "a\nb"});
            CHECK_ROWS_BEYOND_COUNT(rows);
        }
        // Each position is valid for the count at that moment: five rows, then four, three, two
        // and one, ending at zero.
        const int removals[] = {4, 0, 1, 1, 0};
        for (int position : removals) {
            rows.removeRow(position);
            CHECK_ROWS_BEYOND_COUNT(rows);
        }
        QCOMPARE(rows.count(), 0);
        QVERIFY(rows.addRow());
        QCOMPARE(rows.rowAt(0), emptyRow(columns));
    }
};

QTEST_GUILESS_MAIN(TestTableRows)
#include "tst_table_rows.moc"
