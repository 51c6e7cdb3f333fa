#pragma once

// What the record file's writer and reader both hold to.

#include <QtGlobal>

// A marker line of the record file is one of these bytes alone, then CR LF.
// In Windows-1252 they are the letters È É Ê Ë Ì æ ç, so a text line holding
// one of those letters alone is byte for byte a marker line.
namespace RecordMarker {
enum : unsigned char {
    Record = 200,      // the file's first line
    BeforeSkills = 201,
    AfterSkills = 202, // also ahead of Spells
    AfterSpells = 203, // also ahead of Adept
    AfterAdept = 204,  // also ahead of Cyber
    BlockStart = 230,  // ahead of each row's last column, Programs, Weapons, Gear and Notes
    BlockEnd = 231,    // after each text that BlockStart opens
};
}

// The largest record file, counted from its first byte to the end of the line
// that ends Notes. A full record with long texts in every box and all 150 rows
// is about 70 KB; the bound keeps a file that is no record from flooding the
// memory, and the writer's output within what the reader takes.
inline constexpr qint64 MaxRecordFileSize = 8 * 1024 * 1024;
