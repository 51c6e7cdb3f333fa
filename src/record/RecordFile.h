#pragma once

#include "record/CharacterRecord.h"

#include <QString>

#include <chrono>

// How long Save and Open wait for another program that has the file locked
// before they give up. The window waits, and the user sees nothing happen,
// so it is kept short: another program's save holds its lock for far less.
inline constexpr std::chrono::milliseconds RecordFileLockWait{2000};

enum class SaveOutcome {
    Saved,
    SavedWithReplacements, // saved, with '?' for characters Windows-1252 cannot hold
    Failed,                // not saved; the file at the path is as it was
    TooLarge,              // the file would pass MaxRecordFileSize; nothing was written
};

// How Save writes.
//
// The record goes to a temporary file under a short name beside the file
// (so that any name the file system takes can be saved again), which is
// synced and renamed over the file, and the folder is synced. A write that
// fails there leaves the older file as it was. The rename is made only where
// the new file keeps all that the older one had: its owner, group and mode,
// its ACL and other extended attributes, exactly those and no more, and a
// single name.
//
// Otherwise the older file is written in place: where the rename would lose
// any of that, where the folder refuses the temporary file or the rename, or
// where the temporary file finds no room. The file is opened once and all
// that follows is done on what was opened. An exclusive lock is held from
// before room is made until after the sync, and the record is written only
// once room for all of it is there, so the file is always one whole record:
// the older one or the new one.
//
// A path that is a symbolic link is written in place too, opened through the
// link, so that the link stays a link and only the kernel follows it: where
// it refuses to (its guard against links planted in shared sticky folders,
// fs.protected_symlinks, or a loop), nothing is written. A file the user may
// not write to is not replaced, and a path where something other than a
// regular file stands (a directory, a FIFO, a device) is turned away; both are
// left as they are.
//
// Where another program holds a lock on the file, Save waits for it up to
// lockWait and then fails. A file system that keeps no locks is written
// without one.
SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record,
                           std::chrono::milliseconds lockWait = RecordFileLockWait);

struct LoadOutcome
{
    enum Status {
        Loaded,
        CannotOpen, // no regular file, it cannot be opened or read, or it stayed locked
        Invalid,    // not a record, or it ends before the line that ends Notes
    };
    Status status = CannotOpen;
    // The record read; empty unless the status is Loaded.
    CharacterRecord record;
};

// Reads a regular file only, and of it no more than MaxRecordFileSize + 1
// bytes, under a shared lock so that no save in place is read half way.
// Anything else (a directory, a FIFO, a device) cannot be opened, at once.
LoadOutcome loadRecordFile(const QString &path, std::chrono::milliseconds lockWait = RecordFileLockWait);
