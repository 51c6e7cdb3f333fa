#include "tables/TableDescription.h"

// Detail fields follow the column order of ContactRow, LifestyleRow and
// VehicleRow, which is not the order of their names.
const TableDescription ContactsTable{
    "List1",
    {"Text26", "Text27", "Text28"},
    "Command4", "Command23", "Command5",
    "MAXIMUM of 50 contacts reached!!",
};

const TableDescription LifeStylesTable{
    "List2",
    {"Text31", "Text30", "Text29"},
    "Command11", "Command9", "Command10",
    "MAXIMUM of 50 Lifestyles reached!!",
};

const TableDescription VehiclesTable{
    "List3",
    {"Text34", "Text33", "Text35", "Text36", "Text37", "Text38", "Text32"},
    "Command12", "Command14", "Command13",
    "MAXIMUM of 50 Vehicles reached!!",
};
