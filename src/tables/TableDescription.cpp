#include "tables/TableDescription.h"

// Detail fields follow the column order of ContactRow, LifestyleRow and
// VehicleRow, which is not the order of their names.
const TableDescription ContactsTable{
    .list = "List1",
    .detailFields = {"Text26", "Text27", "Text28"},
    .saveButton = "Command4",
    .newRecordButton = "Command23",
    .deleteButton = "Command5",
    .limitMessage = "MAXIMUM of 50 contacts reached!!",
};

const TableDescription LifeStylesTable{
    .list = "List2",
    .detailFields = {"Text31", "Text30", "Text29"},
    .saveButton = "Command11",
    .newRecordButton = "Command9",
    .deleteButton = "Command10",
    .limitMessage = "MAXIMUM of 50 Lifestyles reached!!",
};

const TableDescription VehiclesTable{
    .list = "List3",
    .detailFields = {"Text34", "Text33", "Text35", "Text36", "Text37", "Text38", "Text32"},
    .saveButton = "Command12",
    .newRecordButton = "Command14",
    .deleteButton = "Command13",
    .limitMessage = "MAXIMUM of 50 Vehicles reached!!",
};
