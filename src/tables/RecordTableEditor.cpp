/*
 * Each command reads the list's selected index as a 0-based position and then changes the
 * TableRows and the list together, so the entry count and the row count move in step. The list's
 * click is the only path that copies a row into the detail fields. Save depends on it: it ends by
 * selecting the entry again, which raises that click. Errors are reported through the Dialogs
 * object rather than by return values.
 */
#include "tables/RecordTableEditor.h"

#include "controls/Dialogs.h"
#include "controls/FindControl.h"
#include "controls/ListBox.h"
#include "controls/TextBoxes.h"

#include <QPushButton>
#include <QWidget>

// m_rows gets one column per detail field, so every row holds exactly as many cells as detailTexts
// and showSelectedRow use.
RecordTableEditor::RecordTableEditor(QWidget &form, const TableDescription &description,
                                     Dialogs &dialogs, QObject *parent)
    : QObject(parent),
      m_limitMessage(QString::fromUtf8(description.limitMessage)),
      m_dialogs(dialogs),
      m_list(findControl<ListBox>(form, description.list)),
      m_rows(int(description.detailFields.size()))
{
    for (const char *name : description.detailFields)
        m_detailFields.push_back(findControl<QWidget>(form, name));

    // The list's click carries no index; showSelectedRow asks the list for its selection when the
    // click arrives.
    connect(m_list, &ListBox::listClicked, this, &RecordTableEditor::showSelectedRow);
    connect(findControl<QPushButton>(form, description.newRecordButton), &QPushButton::clicked, this,
            &RecordTableEditor::newRecord);
    connect(findControl<QPushButton>(form, description.saveButton), &QPushButton::clicked, this,
            &RecordTableEditor::saveRecord);
    connect(findControl<QPushButton>(form, description.deleteButton), &QPushButton::clicked, this,
            &RecordTableEditor::deleteRecord);
}

void RecordTableEditor::loadAll(const RecordTable &rows)
{
    m_rows.loadAll(rows);
    m_list->clearEntries();
    // Row r's first cell becomes entry r - 1: rows 1 to 50 give entries 0 to 49.
    for (int row = 1; row <= RecordTable::RowCount; ++row)
        m_list->appendEntry(rows.cell(row, 0));
}

void RecordTableEditor::showSelectedRow()
{
    const int position = m_list->selectedIndex();
    // No row stands for "no entry", so a click without a selection shows nothing.
    if (position < 0)
        return;
    const QStringList &cells = m_rows.rowAt(position);
    // Fields and cells match one to one by column, in the order that the TableDescription lists
    // the fields.
    for (std::size_t column = 0; column < m_detailFields.size(); ++column)
        setBoxText(m_detailFields[column], cells.at(qsizetype(column)));
}

void RecordTableEditor::newRecord()
{
    // At 50 rows in use, addRow changes nothing, and only the limit message shows.
    if (!m_rows.addRow()) {
        m_dialogs.message(m_limitMessage);
        return;
    }
    // The row taken into use is empty, so its entry is an empty text. The selection does not move,
    // so the detail fields keep what they show.
    m_list->appendEntry(QString());
}

void RecordTableEditor::saveRecord()
{
    const int position = m_list->selectedIndex();
    // With no selection the position is -1. Either check stops Save before storeRow, whose
    // position must lie below the count.
    if (position < 0 || m_list->entryCount() < 1) {
        m_dialogs.message(QStringLiteral("Choose a place to save first!"));
        return;
    }
    const QStringList cells = detailTexts();
    m_rows.storeRow(position, cells);
    // Replacing the entry updates its caption. For example, saving "Ann" at position 2 makes entry
    // 2 read "Ann". The removal drops the selection, hence the reselect below.
    m_list->removeEntry(position);
    m_list->insertEntry(position, cells.first());
    // Selecting the entry raises the list's click here and now, which loads
    // the detail fields again from the row just stored.
    m_list->setSelectedIndex(position);
}

void RecordTableEditor::deleteRecord()
{
    const int position = m_list->selectedIndex();
    if (position < 0) {
        m_dialogs.message(QStringLiteral("Choose a record to delete first!"));
        return;
    }
    // The list and the rows shift up together, so entry k still shows row k + 1.
    m_list->removeEntry(position);
    m_rows.removeRow(position);
}

QStringList RecordTableEditor::detailTexts() const
{
    QStringList texts;
    // Texts come in field order, which is column order, so storeRow puts each text in its own
    // column.
    texts.reserve(qsizetype(m_detailFields.size()));
    for (QWidget *field : m_detailFields)
        texts << boxText(field);
    return texts;
}
