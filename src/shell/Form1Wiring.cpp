/*
 * Builds the Open panel, then three table editors for contacts, life styles and vehicles, and the
 * record commands, whose copy and load handlers move rows between a CharacterRecord and those
 * editors. It then adds the dice command and the gadget's own handlers. The window's save, load
 * and count operations only forward to these objects, so they need attachSubsystems to have run
 * first.
 */
#include "shell/Form1.h"

#include "dice/RandomSource.h"
#include "dice/RollCommand.h"
#include "record/OpenPanel.h"
#include "record/RecordCommands.h"
#include "tables/RecordTableEditor.h"
#include "tables/TableDescription.h"

void Form1::attachSubsystems()
{
    buildOpenPanel(*this);

    m_contacts = new RecordTableEditor(*this, ContactsTable, m_dialogs, this);
    m_lifestyles = new RecordTableEditor(*this, LifeStylesTable, m_dialogs, this);
    m_vehicles = new RecordTableEditor(*this, VehiclesTable, m_dialogs, this);
    RecordCommands::Tables tables;
    // A save fills the record's three lists from the rows each editor holds, and a load hands each
    // list back to its editor.
    tables.copyInto = [this](CharacterRecord &record) {
        record.contacts = m_contacts->rows();
        record.lifestyles = m_lifestyles->rows();
        record.vehicles = m_vehicles->rows();
    };
    tables.loadFrom = [this](const CharacterRecord &record) {
        m_contacts->loadAll(record.contacts);
        m_lifestyles->loadAll(record.lifestyles);
        m_vehicles->loadAll(record.vehicles);
    };
    m_record = new RecordCommands(*this, m_dialogs, std::move(tables), this);

    // One sequence of dice for the whole run, seeded once at start.
    static MersenneRandomSource random;
    // The command is parented to the window, which deletes it with itself; no pointer to it is
    // kept.
    new RollCommand(*this, m_dialogs, random, this);

    connectGadget();
}

void Form1::savedata()
{
    m_record->savedata();
}

void Form1::loaddata()
{
    m_record->loaddata();
}

int Form1::ContactCount() const
{
    return m_contacts->count();
}

int Form1::LifestyleCount() const
{
    return m_lifestyles->count();
}

int Form1::VehicleCount() const
{
    return m_vehicles->count();
}
