#pragma once

#include "record/CharacterRecord.h"

#include <QString>

// The texts the window shows for the outcomes below.
inline const QString InvalidRecordMessage = QStringLiteral("WARNING: Invalid character record!");
inline const QString NotOpenedMessage = QStringLiteral("File not opened.");
inline const QString NotSavedMessage = QStringLiteral("File not saved.");
inline const QString TooLargeMessage = QStringLiteral("Record larger than 8 MB. File not saved.");
inline const QString ReplacedCharactersMessage =
    QStringLiteral("Some characters could not be stored and were saved as ?.");

enum class SaveOutcome {
    Saved,
    SavedWithReplacements, // saved, with '?' for characters Windows-1252 cannot hold
    Failed,
    TooLarge, // the file would pass MaxRecordFileSize; nothing was written
};

// Writes through a temporary file under a short name beside the file and a
// rename, so that a write that fails leaves any older file at the path as it
// was, and any name the file system takes can be saved again. The rename is
// made only where the new file keeps all that the older one had: its owner,
// group and mode, its ACL and other extended attributes, and a single name.
// Otherwise, or where the folder refuses the temporary file or the rename,
// the older file is written in place, but only once room for the whole
// record is there: without it the older file stays byte for byte as it was.
// A path where something other than a regular file stands (a directory, a
// FIFO, a device) is turned away and left as it is; a symbolic link stays
// and its file is written.
SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record);

struct LoadOutcome
{
    enum Status {
        Loaded,
        CannotOpen, // no regular file, or it cannot be opened or read
        Invalid,    // not a record, or it ends before the line that ends Notes
    };
    Status status = CannotOpen;
    // The record read; empty unless the status is Loaded.
    CharacterRecord record;
};

// Reads a regular file only, and of it no more than MaxRecordFileSize + 1
// bytes. Anything else (a directory, a FIFO, a device) cannot be opened, at
// once.
LoadOutcome loadRecordFile(const QString &path);
