#pragma once

#include "record/RecordTable.h"

#include <QString>

#include <array>

// All values of one character, each a text. The text fields are listed in
// file order; the three tables stand in the file between Cyber and the deck.
struct CharacterRecord
{
    enum Field {
        Name, Age, Sex, Race, Height, Weight,
        Strength, Body, Quickness, Magic, Grade, Initiative,
        Charisma, Intelligence, Willpower, Essence, Reaction,
        Skills, Spells, Adept, Cyber,
        // the Contacts, LifeStyles and Vehicles tables come here in the file
        DeckType, DeckBod, DeckSensors, DeckResponse, DeckEvasion, DeckMasking, DeckInitiative,
        Programs, Weapons, Gear, Notes,
        FieldCount
    };

    std::array<QString, FieldCount> fields;
    RecordTable contacts{ContactRow::ColumnCount};
    RecordTable lifestyles{LifestyleRow::ColumnCount};
    RecordTable vehicles{VehicleRow::ColumnCount};

    QString &operator[](Field f) { return fields[f]; }
    const QString &operator[](Field f) const { return fields[f]; }

    friend bool operator==(const CharacterRecord &, const CharacterRecord &) = default;
};

// The text box that holds each field on the window.
inline const char *fieldBoxName(CharacterRecord::Field field)
{
    static constexpr const char *names[CharacterRecord::FieldCount] = {
        "Text5", "Text6", "Text7", "Text8", "Text9", "Text10",
        "Text11", "Text12", "Text13", "Text14", "Text15", "Text16",
        "Text17", "Text18", "Text19", "Text20", "Text21",
        "Text22", "Text23", "Text24", "Text25",
        "Text44", "Text43", "Text41", "Text46", "Text42", "Text40", "Text39",
        "Text45", "Text47", "Text48", "Text1",
    };
    return names[field];
}

// Whether a field's box is multi-line.
inline bool isMultiLineField(CharacterRecord::Field field)
{
    switch (field) {
    case CharacterRecord::Skills:
    case CharacterRecord::Spells:
    case CharacterRecord::Adept:
    case CharacterRecord::Cyber:
    case CharacterRecord::Programs:
    case CharacterRecord::Weapons:
    case CharacterRecord::Gear:
    case CharacterRecord::Notes:
        return true;
    default:
        return false;
    }
}
