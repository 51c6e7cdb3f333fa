/*
 * Drives a RecordTableEditor through a real shown form so that every step goes through mouse
 * clicks and key presses. TableForm lays out the detail fields, the list and the three buttons
 * under the objectNames from a TableDescription, builds the editor on that form with FakeDialogs,
 * and after each press, click or load runs check(), which collects faults instead of stopping the
 * case. Each scenario in Cases takes a TableForm and runs once per table through the data-driven
 * slot, which reports the collected faults only if the scenario passed. A second test writes the
 * edited rows to a record file, reads them back and checks that reloading and writing again gives
 * the same bytes.
 */
#include "tables/RecordTableEditor.h"

#include "controls/ListBox.h"
#include "controls/TextBoxes.h"
#include "record/CharacterRecord.h"
#include "record/RecordReader.h"
#include "record/RecordWriter.h"
#include "tables/TableDescription.h"
#include "support/FakeDialogs.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
// Both refusals land in FakeDialogs::messages, and refuseBoth expects them in this order, Save
// first and then Delete.
const QString SaveRefused = QStringLiteral("Choose a place to save first!");
const QString DeleteRefused = QStringLiteral("Choose a record to delete first!");

// These three arrays are read with the same table index, so their entries must stay in the same
// order: a description, its test-row name, and the CharacterRecord member that holds that table.
const TableDescription *const Tables[] = {&ContactsTable, &LifeStylesTable, &VehiclesTable};
const char *const TableNames[] = {"contacts", "lifestyles", "vehicles"};
RecordTable CharacterRecord::*const RecordTables[] = {
    &CharacterRecord::contacts, &CharacterRecord::lifestyles, &CharacterRecord::vehicles};

// One text per column; the last column is the multi-line one and gets two lines.
QStringList cellsFor(const QString &tag, int columns)
{
    // For tag "r3" and three columns this gives "r3 c0", "r3 c1" and "r3 first line\nr3 second
    // line"; the first cell is the text the list entry is expected to show.
    QStringList cells;
    for (int column = 0; column < columns - 1; ++column)
        cells << QStringLiteral("%1 c%2").arg(tag).arg(column);
    cells << tag + QStringLiteral(" first line\n") + tag + QStringLiteral(" second line");
    return cells;
}

QStringList emptyCells(int columns)
{
    // One empty string per column, the form an unused row takes when compared cell by cell.
    return QStringList(columns, QString());
}

// A full table whose every row is told apart by its number.
RecordTable numberedTable(int columns)
{
    // Rows are numbered from 1 to RowCount, while list positions start at 0, so entry N shows row
    // N + 1.
    RecordTable table(columns);
    for (int row = 1; row <= RecordTable::RowCount; ++row)
        table.setRow(row, cellsFor(QStringLiteral("r%1").arg(row), columns));
    return table;
}

// A table's frame as the editor expects to find it: the detail fields (the
// last column multi-line), the list and the three buttons, each under its
// objectName. Every step taken through it checks the table's invariant.
struct TableForm
{
    // Every control must exist and carry its objectName before the editor is made, so the editor
    // is built last.
    explicit TableForm(const TableDescription &description) : description(description)
    {
        // The controls lie on a panel inside the window, as on the real form.
        auto *panel = new QWidget(&form);
        auto *layout = new QVBoxLayout(panel);
        const int columns = int(description.detailFields.size());
        for (int column = 0; column < columns; ++column) {
            // The cast gives both branches of the conditional one type; without it, MultiLineBox
            // and LineBox pointers would not combine.
            QWidget *field = column == columns - 1 ? static_cast<QWidget *>(new MultiLineBox(true, panel))
                                                   : new LineBox(panel);
            field->setObjectName(QLatin1StringView(description.detailFields[column]));
            layout->addWidget(field);
            fields.push_back(field);
        }
        list = new ListBox(panel);
        list->setObjectName(QLatin1StringView(description.list));
        // With the height fixed, fifty entries do not fit, so clickEntry has to scroll before it
        // clicks.
        list->setFixedHeight(150);
        layout->addWidget(list);
        auto button = [&](const char *name) {
            auto *b = new QPushButton(QString::fromLatin1(name), panel);
            b->setObjectName(QLatin1StringView(name));
            layout->addWidget(b);
            return b;
        };
        saveButton = button(description.saveButton);
        newRecordButton = button(description.newRecordButton);
        deleteButton = button(description.deleteButton);
        editor = std::make_unique<RecordTableEditor>(form, description, dialogs);
        // The tests call qWaitForWindowExposed before any click, because clicks go to on-screen
        // positions.
        panel->resize(300, 500);
        form.resize(300, 500);
        form.show();
    }

    int columns() const { return int(fields.size()); }

    void newRecord() { press(newRecordButton, "New Record"); }
    void save() { press(saveButton, "Save"); }
    void remove() { press(deleteButton, "Delete"); }

    void clickEntry(int position)
    {
        // Position is 0-based. The click lands at the centre of the item after it has been
        // scrolled into view.
        QListWidgetItem *item = list->item(position);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        check(QStringLiteral("click on entry %1").arg(position));
    }

    void load(const RecordTable &rows)
    {
        editor->loadAll(rows);
        check(QStringLiteral("load"));
    }

    // Types each text into its field as the user would, Return between lines.
    void type(const QStringList &texts)
    {
        for (int column = 0; column < columns(); ++column) {
            QWidget *field = fields[column];
            // The field is emptied first so that typing replaces its text instead of adding to it.
            setBoxText(field, QString());
            const QStringList lines = texts.at(column).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // "first\n\nthird\n" splits into four lines, so it becomes first, Return, Return,
                // third, Return. An empty line still gets its Return, which keeps both the blank
                // line and the trailing break.
                if (i > 0)
                    QTest::keyClick(field, Qt::Key_Return);
                QTest::keyClicks(field, lines.at(i));
            }
        }
    }

    QStringList details() const
    {
        QStringList texts;
        for (QWidget *field : fields)
            texts << boxText(field);
        return texts;
    }

    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < list->entryCount(); ++i)
            texts << list->entry(i);
        return texts;
    }

    // New Record, Save and a selection of each row: rows 1 to texts.size()
    // in use, holding the given cells. Leaves entry 0 selected.
    void fill(const QList<QStringList> &rows)
    {
        // All entries are created before any is filled, so each click in the second loop finds its
        // entry already there.
        for (qsizetype i = 0; i < rows.size(); ++i)
            newRecord();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            clickEntry(int(i));
            type(rows.at(i));
            save();
        }
        clickEntry(0);
    }

    void press(QPushButton *button, const char *what)
    {
        // Every press is followed by the invariant check, named after the button's caption.
        QTest::mouseClick(button, Qt::LeftButton);
        check(QString::fromLatin1(what));
    }

    // The count equals the number of entries, entry N - 1 shows row N's first
    // cell, and the rows beyond the count are empty.
    void check(const QString &step)
    {
        const RecordTable &rows = editor->rows();
        // When the count and the number of entries differ, a comparison by index would be
        // meaningless, so only that fault is recorded.
        if (editor->count() != list->entryCount()) {
            faults << QStringLiteral("after %1: count %2, %3 entries")
                          .arg(step).arg(editor->count()).arg(list->entryCount());
            return;
        }
        for (int row = 1; row <= editor->count(); ++row)
            if (list->entry(row - 1) != rows.cell(row, 0))
                faults << QStringLiteral("after %1: entry %2 shows \"%3\", row %4 holds \"%5\"")
                              .arg(step).arg(row - 1).arg(list->entry(row - 1)).arg(row).arg(rows.cell(row, 0));
        for (int row = editor->count() + 1; row <= RecordTable::RowCount; ++row)
            if (rows.row(row) != emptyCells(columns()))
                faults << QStringLiteral("after %1: row %2 beyond the count holds text").arg(step).arg(row);
    }

    // Refers to one of the global table descriptions, which outlive every form.
    const TableDescription &description;
    // The form owns the panel and every control through Qt parenting, so the raw pointers below
    // need no deleting.
    QWidget form;
    std::vector<QWidget *> fields;
    ListBox *list = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *newRecordButton = nullptr;
    QPushButton *deleteButton = nullptr;
    // Declared before the editor, which receives these dialogs, so members are destroyed in
    // reverse order and the editor goes first while the dialogs still exist.
    FakeDialogs dialogs;
    std::unique_ptr<RecordTableEditor> editor;
    // Faults are gathered here rather than asserted at once, so one scenario can report every
    // broken step.
    QStringList faults;
};

// ---- the cases, each run over all three tables ----------------------------

void newRecordUpToFifty(TableForm &f)
{
    // Each New Record adds one blank entry at the end and selects nothing.
    for (int n = 1; n <= RecordTable::RowCount; ++n) {
        f.newRecord();
        QCOMPARE(f.editor->count(), n);
        QCOMPARE(f.list->entry(n - 1), QString());
    }
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.list->selectedIndex(), -1);

    // The 51st press only shows the table's limit message; count, entries and the all-empty rows
    // stay unchanged.
    f.newRecord();
    QCOMPARE(f.dialogs.messages, QStringList{QString::fromUtf8(f.description.limitMessage)});
    QCOMPARE(f.editor->count(), RecordTable::RowCount);
    QCOMPARE(f.list->entryCount(), RecordTable::RowCount);
    QCOMPARE(f.editor->rows(), RecordTable(f.columns()));
}

void newRecordKeepsTheSelection(TableForm &f)
{
    // After fill, clicking entry 1 loads row 2. The typed text is not saved yet, so New Record
    // must leave the selection and the fields alone for the later Save to write it into row 2.
    const QStringList first = cellsFor("first", f.columns());
    f.fill({first, cellsFor("second", f.columns()), cellsFor("third", f.columns())});
    f.clickEntry(1);
    const QStringList typed = cellsFor("typed", f.columns());
    f.type(typed);

    f.newRecord();
    QCOMPARE(f.editor->count(), 4);
    QCOMPARE(f.list->selectedIndex(), 1);
    QCOMPARE(f.details(), typed);
    QCOMPARE(f.editor->rows().row(4), emptyCells(f.columns()));

    f.save();
    QCOMPARE(f.editor->rows().row(2), typed);
    QCOMPARE(f.editor->rows().row(1), first);
    QCOMPARE(f.editor->rows().row(4), emptyCells(f.columns()));
    QCOMPARE(f.entries(), (QStringList{first[0], typed[0], "third c0", ""}));
    QCOMPARE(f.list->selectedIndex(), 1);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Save and Delete with nothing to act on: both refused, nothing changes.
void refuseBoth(TableForm &f, const char *when)
{
    // These are snapshots taken before the two refused presses. The spy shows that neither press
    // selects an entry again.
    const RecordTable rows = f.editor->rows();
    const QStringList entries = f.entries();
    const QStringList details = f.details();
    QSignalSpy clicks(f.list, &ListBox::listClicked);
    f.dialogs.clear();

    f.save();
    f.remove();

    QVERIFY2(f.dialogs.messages == (QStringList{SaveRefused, DeleteRefused}), when);
    QVERIFY2(f.editor->rows() == rows, when);
    QVERIFY2(f.entries() == entries, when);
    QVERIFY2(f.details() == details, when);
    QVERIFY2(clicks.isEmpty(), when);
}

// The four situations with no selection are: an empty list, new entries never clicked, the moment
// after a Delete and the moment after a load.
void refusedWithoutASelection(TableForm &f)
{
    f.type(cellsFor("typed", f.columns()));
    refuseBoth(f, "empty list");

    f.newRecord();
    f.newRecord();
    refuseBoth(f, "entries, none chosen yet");

    f.fill({cellsFor("one", f.columns()), cellsFor("two", f.columns())});
    f.remove();
    f.type(cellsFor("typed", f.columns()));
    refuseBoth(f, "right after a Delete");

    f.load(numberedTable(f.columns()));
    refuseBoth(f, "right after a load");
}

// An empty first cell is stored as typed and shows as an empty entry, without any message.
void saveWithAnEmptyFirstCell(TableForm &f)
{
    f.fill({cellsFor("one", f.columns()), cellsFor("two", f.columns())});
    QStringList cells = cellsFor("new", f.columns());
    cells[0].clear();
    f.clickEntry(1);
    f.type(cells);
    f.save();
    QCOMPARE(f.editor->rows().row(2), cells);
    QCOMPARE(f.entries(), (QStringList{"one c0", ""}));
    QCOMPARE(f.list->selectedIndex(), 1);
    QCOMPARE(f.details(), cells);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Save stores the row first, then selects the entry again, which reloads the
// detail fields inside Save.
void saveStoresThenSelects(TableForm &f)
{
    // The slot below runs while Save selects the entry again. It records what row 2 and entry 1
    // held at that moment, which shows the row was stored and the list updated before the
    // selection.
    f.fill({cellsFor("one", f.columns()), cellsFor("two", f.columns()), cellsFor("three", f.columns())});
    f.clickEntry(1);
    const QStringList typed = cellsFor("typed", f.columns());
    f.type(typed);

    QList<QStringList> rowSeenAtClick;
    QStringList entrySeenAtClick;
    // The list is the context object, and the connection is removed right after Save, so the
    // lambda's references to locals are never used once they are gone.
    const auto watch = QObject::connect(f.list, &ListBox::listClicked, f.list, [&] {
        rowSeenAtClick << f.editor->rows().row(2);
        entrySeenAtClick << f.list->entry(1);
    });
    f.save();
    QObject::disconnect(watch);

    // Exactly one click happens during Save.
    QCOMPARE(rowSeenAtClick, QList<QStringList>{typed});
    QCOMPARE(entrySeenAtClick, QStringList{typed[0]});
    QCOMPARE(f.entries(), (QStringList{"one c0", typed[0], "three c0"}));
    QCOMPARE(f.editor->rows().row(1), cellsFor("one", f.columns()));
    QCOMPARE(f.editor->rows().row(3), cellsFor("three", f.columns()));
    QCOMPARE(f.editor->count(), 3);
    QCOMPARE(f.list->selectedIndex(), 1);
}

void selectionFillsTheDetailFields(TableForm &f)
{
    // Entry N shows row N + 1, so entry 5 fills the fields with row 6 and entry 30 with row 31.
    const RecordTable table = numberedTable(f.columns());
    f.load(table);
    f.clickEntry(5);
    QCOMPARE(f.details(), table.row(6));
    // Text typed but not saved is dropped when another entry is selected.
    f.type(cellsFor("unsaved", f.columns()));
    f.clickEntry(30);
    QCOMPARE(f.details(), table.row(31));
    // A selection made with the keyboard also fills the fields: Down moves from entry 30 to 31,
    // which shows row 32.
    QTest::keyClick(f.list, Qt::Key_Down);
    QCOMPARE(f.details(), table.row(32));
    f.clickEntry(31);
    f.type(cellsFor("unsaved", f.columns()));
    // Clicking the entry that is already selected reloads its row, which discards the unsaved
    // typing.
    f.clickEntry(31);
    QCOMPARE(f.details(), table.row(32));
    // Nothing was saved, so the stored rows still equal the loaded table.
    QCOMPARE(f.editor->rows(), table);

    // A click raised with no entry selected shows nothing.
    f.remove();
    // Delete leaves nothing selected, so the click emitted below finds no entry and the typed text
    // stays.
    f.type(cellsFor("kept", f.columns()));
    emit f.list->listClicked();
    QCOMPARE(f.details(), cellsFor("kept", f.columns()));
}

void deleteAt(TableForm &f, int position)
{
    // Rows 1 to position are unchanged, every later row moves up by one and row 50 is emptied.
    // Position 0 removes row 1, so the new row 1 is the old row 2.
    const RecordTable before = numberedTable(f.columns());
    f.load(before);
    f.clickEntry(position);
    f.remove();

    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.editor->count(), RecordTable::RowCount - 1);
    QCOMPARE(f.list->selectedIndex(), -1);
    // Delete does not clear the detail fields, so they still show the removed row.
    QCOMPARE(f.details(), before.row(position + 1));
    for (int row = 1; row <= position; ++row)
        QCOMPARE(f.editor->rows().row(row), before.row(row));
    for (int row = position + 1; row < RecordTable::RowCount; ++row)
        QCOMPARE(f.editor->rows().row(row), before.row(row + 1));
    QCOMPARE(f.editor->rows().row(RecordTable::RowCount), emptyCells(f.columns()));

    // Entry 49 no longer exists after deleting the last of fifty, so the check of the following
    // row is skipped there.
    if (position < RecordTable::RowCount - 1) {
        f.clickEntry(position);
        QCOMPARE(f.details(), before.row(position + 2));
    }
}

void deleteTheFirstOfFifty(TableForm &f) { deleteAt(f, 0); }
void deleteTheLastOfFifty(TableForm &f) { deleteAt(f, 49); }

void deleteTheOnlyRow(TableForm &f)
{
    // Emptying the table leaves the fields showing the removed row, and afterwards both Save and
    // Delete are refused.
    const QStringList only = cellsFor("only", f.columns());
    f.fill({only});
    f.remove();
    QCOMPARE(f.editor->count(), 0);
    QCOMPARE(f.list->entryCount(), 0);
    QCOMPARE(f.editor->rows(), RecordTable(f.columns()));
    QCOMPARE(f.details(), only);
    refuseBoth(f, "emptied by Delete");
}

void deleteAfterALoadMakesRoomForOne(TableForm &f)
{
    // A load puts all fifty rows in use, so New Record is refused at once. One Delete frees
    // exactly one slot, which is filled by a blank row 50.
    f.load(numberedTable(f.columns()));
    f.newRecord();
    QCOMPARE(f.dialogs.messages, QStringList{QString::fromUtf8(f.description.limitMessage)});
    f.dialogs.clear();

    f.clickEntry(10);
    f.remove();
    f.newRecord();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.editor->count(), RecordTable::RowCount);
    QCOMPARE(f.list->entry(49), QString());
    f.clickEntry(49);
    QCOMPARE(f.details(), emptyCells(f.columns()));

    f.newRecord();
    QCOMPARE(f.dialogs.messages, QStringList{QString::fromUtf8(f.description.limitMessage)});
}

void multiLineTextKeepsItsLineBreaks(TableForm &f)
{
    // Clicking away and back reloads the fields from the stored row, which shows the blank line
    // and the trailing break survived both storing and loading.
    f.fill({cellsFor("one", f.columns()), cellsFor("two", f.columns())});
    QStringList cells = cellsFor("typed", f.columns());
    cells.last() = QStringLiteral("first\n\nthird\n");
    f.clickEntry(0);
    f.type(cells);
    f.save();
    QCOMPARE(f.editor->rows().cell(1, f.columns() - 1), cells.last());
    f.clickEntry(1);
    f.clickEntry(0);
    QCOMPARE(f.details(), cells);
}

void loadLeavesTheDetailFields(TableForm &f)
{
    // Typed text stays in the fields over a load. No click is raised and the selection is cleared.
    f.fill({cellsFor("one", f.columns())});
    const QStringList typed = cellsFor("typed", f.columns());
    f.type(typed);
    QSignalSpy clicks(f.list, &ListBox::listClicked);

    const RecordTable table = numberedTable(f.columns());
    f.load(table);

    QCOMPARE(f.details(), typed);
    QVERIFY(clicks.isEmpty());
    QCOMPARE(f.list->selectedIndex(), -1);
    QCOMPARE(f.editor->count(), RecordTable::RowCount);
    QCOMPARE(f.editor->rows(), table);
}

// A named scenario. Its name becomes part of each data row's name.
struct Case
{
    const char *name;
    void (*run)(TableForm &);
};

// Each scenario's index in this array is the "scenario" value that the data rows carry.
const Case Cases[] = {
    {"New Record up to 50, the 51st refused", newRecordUpToFifty},
    {"New Record keeps the selection for Save", newRecordKeepsTheSelection},
    {"Save and Delete refused without a selection", refusedWithoutASelection},
    {"Save of an empty first cell", saveWithAnEmptyFirstCell},
    {"Save stores the row, then selects", saveStoresThenSelects},
    {"selection fills the detail fields", selectionFillsTheDetailFields},
    {"Delete at position 0 of 50", deleteTheFirstOfFifty},
    {"Delete at position 49 of 50", deleteTheLastOfFifty},
    {"Delete of the only row", deleteTheOnlyRow},
    {"Delete after a load makes room for one", deleteAfterALoadMakesRoomForOne},
    {"multi-line text keeps its line breaks", multiLineTextKeepsItsLineBreaks},
    {"load leaves the detail fields", loadLeavesTheDetailFields},
};
} // namespace

class TestRecordTableEditor : public QObject
{
    Q_OBJECT
private slots:
    // The data rows are named "table: scenario", one per pair, for twelve scenarios times three
    // tables.
    void everyCaseOnEveryTable_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("scenario");
        for (int c = 0; c < int(std::size(Cases)); ++c)
            for (int t = 0; t < int(std::size(Tables)); ++t)
                QTest::addRow("%s: %s", TableNames[t], Cases[c].name) << t << c;
    }
    void everyCaseOnEveryTable()
    {
        QFETCH(int, table);
        QFETCH(int, scenario);
        // Every data row builds a fresh form, so no state carries over between scenarios.
        TableForm f(*Tables[table]);
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        Cases[scenario].run(f);
        // QCOMPARE inside a scenario only returns from that function, so a failure is detected
        // here and the fault list is not reported on top of it.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(f.faults.isEmpty(), qPrintable(f.faults.join('\n')));
    }

    void recordFileGivesBackTheEditedRows_data()
    {
        QTest::addColumn<int>("table");
        for (int t = 0; t < int(std::size(Tables)); ++t)
            QTest::newRow(TableNames[t]) << t;
    }
    // Traced: entries one, two, three, four; deleting entry 1 gives one, three, four; New Record
    // adds a blank; "new" is saved at entry 3; deleting entry 0 leaves three, four, new.
    void recordFileGivesBackTheEditedRows()
    {
        QFETCH(int, table);
        TableForm f(*Tables[table]);
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        const int columns = f.columns();
        f.fill({cellsFor("one", columns), cellsFor("two", columns), cellsFor("three", columns),
                cellsFor("four", columns)});
        f.clickEntry(1);
        f.remove();
        f.newRecord();
        f.clickEntry(3);
        f.type(cellsFor("new", columns));
        f.save();
        f.clickEntry(0);
        f.remove();
        QCOMPARE(f.entries(), (QStringList{"three c0", "four c0", "new c0"}));
        QVERIFY2(f.faults.isEmpty(), qPrintable(f.faults.join('\n')));

        CharacterRecord record;
        // The member pointer places the rows in whichever CharacterRecord field belongs to this
        // table.
        record.*RecordTables[table] = f.editor->rows();
        const QByteArray file = writeRecord(record);
        const RecordReadResult read = readRecord(file);
        QCOMPARE(read.status, RecordReadResult::Ok);
        QCOMPARE(read.record.*RecordTables[table], f.editor->rows());

        // Loaded back, the table lists all 50 rows and saves the same file again.
        f.load(read.record.*RecordTables[table]);
        // Loading marks every row as in use, so the count is 50 and the entries after the third
        // are blank.
        QCOMPARE(f.editor->count(), RecordTable::RowCount);
        QCOMPARE(f.entries().mid(0, 4), (QStringList{"three c0", "four c0", "new c0", ""}));
        CharacterRecord again;
        again.*RecordTables[table] = f.editor->rows();
        // Equal rows must give byte-identical files.
        QCOMPARE(writeRecord(again), file);
        QVERIFY2(f.faults.isEmpty(), qPrintable(f.faults.join('\n')));
    }

    // TableForm makes one field per detail field, and that count is used as the table's column
    // count, so it must match each row type's column count.
    void descriptionsMatchTheRowTypes()
    {
        QCOMPARE(ContactsTable.detailFields.size(), std::size_t(ContactRow::ColumnCount));
        QCOMPARE(LifeStylesTable.detailFields.size(), std::size_t(LifestyleRow::ColumnCount));
        QCOMPARE(VehiclesTable.detailFields.size(), std::size_t(VehicleRow::ColumnCount));
    }
};

QTEST_MAIN(TestRecordTableEditor)
#include "tst_record_table_editor.moc"
