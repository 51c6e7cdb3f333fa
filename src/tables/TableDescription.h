#pragma once

#include <vector>

// What sets one record table's frame apart from the others: the objectNames
// of its controls and the text of its limit message. The three tables share
// one editor and differ only here.
struct TableDescription
{
    const char *list;                       // the list box
    std::vector<const char *> detailFields; // one text box per column, in column order
    const char *saveButton;
    const char *newRecordButton;
    const char *deleteButton;
    const char *limitMessage;               // New Record with all 50 rows in use
};

extern const TableDescription ContactsTable;
extern const TableDescription LifeStylesTable;
extern const TableDescription VehiclesTable;
