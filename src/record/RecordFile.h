#pragma once

#include "record/CharacterRecord.h"

#include <QString>

class QIODevice;

// The texts the window shows for the outcomes below.
inline const QString InvalidRecordMessage = QStringLiteral("WARNING: Invalid character record!");
inline const QString NotOpenedMessage = QStringLiteral("File not opened.");
inline const QString NotSavedMessage = QStringLiteral("File not saved.");
inline const QString ReplacedCharactersMessage =
    QStringLiteral("Some characters could not be stored and were saved as ?.");

enum class SaveOutcome {
    Saved,
    SavedWithReplacements, // saved, with '?' for characters Windows-1252 cannot hold
    Failed,
};

// Writes through a temporary file and a rename, so a write that fails leaves
// any older file at the path as it was. Where no temporary file can be made
// beside it, a writable file is written in place. A path where something
// other than a regular file stands (a directory, a FIFO, a device) is turned
// away and left as it is; a symbolic link stays and its file is written.
SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record);

// Writes the record's file to an open device; Failed unless the device took
// every byte.
SaveOutcome writeRecordTo(QIODevice &device, const CharacterRecord &record);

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

// Reads a regular file only, and only up to the line that ends Notes. Anything
// else (a directory, a FIFO, a device) cannot be opened, at once.
LoadOutcome loadRecordFile(const QString &path);
