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
// The file at the path is opened as any program opens a file it writes,
// creating it where none is, so that the kernel decides whether this user may
// write it: in a shared sticky folder it refuses a file that another user
// planted there (fs.protected_regular). It is locked, both with flock() and
// with a whole-file fcntl() lock, as other programs take either kind; where
// another program holds one, Save waits for it up to lockWait and then fails.
// A file system that keeps no locks is written without them. Once locked, a
// save that finds another file at the path than the one it locked (another
// save put it there while it waited) starts over on that one, within the
// same wait.
//
// The record goes to a temporary file under a short name beside the file
// (so that any name the file system takes can be saved again), which is
// synced and renamed over the file while the lock is held, and the folder is
// synced. A write that fails there, for want of room as for anything else,
// leaves the older file as it was. The rename is made only where the new
// file keeps all that the older one had: its owner, group and mode, its ACL
// and other extended attributes, exactly those and no more, and a single
// name. A path where no file stands is made by rename too.
//
// Otherwise the older file is written in place: where the rename would lose
// any of that, or where the folder refuses the temporary file or the rename.
// The file is opened once and all that follows is done on what was opened,
// under the lock until after the sync. No byte of it is overwritten before
// room for all of the new record is there, reserved or, on a file system
// that copies on write, proven by writing it past the file's end first, so
// that the file is always one whole record: the older one or the new one.
//
// A path that is a symbolic link is written in place too, opened through the
// link, so that the link stays a link and only the kernel follows it: where
// it refuses to (its guard against links planted in shared sticky folders,
// fs.protected_symlinks, or a loop), nothing is written. A file that a save
// through a link made and could not fill is removed again. A file the user
// may not write to is not replaced, and a path where something other than a
// regular file stands (a directory, a FIFO, a device) is turned away; both
// are left as they are.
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
// bytes, under shared locks of both kinds, so that no save in place is read
// half way; where another program holds an exclusive one, Open waits for it
// up to lockWait and then fails.
// Anything else (a directory, a FIFO, a device) cannot be opened, at once.
LoadOutcome loadRecordFile(const QString &path, std::chrono::milliseconds lockWait = RecordFileLockWait);
