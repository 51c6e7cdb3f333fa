#pragma once

#include "record/RecordTable.h"
#include "tables/TableDescription.h"
#include "tables/TableRows.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class Dialogs;
class ListBox;
class QPushButton;
class QWidget;

// The commands of one record table's frame: selection (the list's click),
// New Record, Save and Delete. It finds its list, detail fields and buttons
// on the form by objectName and keeps the table's rows, its list and its
// count together: the count equals the number of entries, entry N - 1 shows
// row N's first cell, and the rows beyond the count are empty.
class RecordTableEditor : public QObject
{
    Q_OBJECT
public:
    RecordTableEditor(QWidget &form, const TableDescription &description, Dialogs &dialogs,
                      QObject *parent = nullptr);

    // All 50 rows, whatever the list shows, for writing the record.
    const RecordTable &rows() const { return m_rows.rows(); }
    int count() const { return m_rows.count(); }

    // Takes every cell from rows and lists all 50 first cells; the count
    // becomes 50 and no entry is selected. The detail fields keep what they
    // show, and no click is raised.
    void loadAll(const RecordTable &rows);

private:
    void showSelectedRow();
    void newRecord();
    void saveRecord();
    void deleteRecord();

    QStringList detailTexts() const;

    QString m_limitMessage;
    Dialogs &m_dialogs;
    ListBox *m_list;
    std::vector<QWidget *> m_detailFields;
    TableRows m_rows;
};
