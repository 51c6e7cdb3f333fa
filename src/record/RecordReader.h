#pragma once

#include "record/CharacterRecord.h"

#include <QByteArray>

class QIODevice;

struct RecordReadResult
{
    enum Status {
        Ok,
        NotARecord, // the first line is not the record marker alone
        EndedEarly, // the lines end, or cannot be read, before the line that ends Notes
        TooLarge,   // the record goes on past MaxRecordFileSize bytes
    };
    Status status = NotARecord;
    // The record read; when the status is not Ok, an empty record, never a
    // half-read one.
    CharacterRecord record;
};

// Reads a record from the device's position, line by line. A line ends at LF
// (or at the end of the device) and loses one CR ahead of that end, so lines
// that end in a lone LF, as another editor may leave them, read as well. The
// lines of a multi-line text come back joined by "\n". Reading stops at the
// line that ends Notes, and a record read leaves the device right after it.
// It also stops as soon as the record passes MaxRecordFileSize bytes, having
// read at most one byte more. The device must be able to seek, as a file or a
// buffer can: a multi-line Cyber is found by looking ahead and going back.
RecordReadResult readRecord(QIODevice &device);
// The same, from a record file's bytes.
RecordReadResult readRecord(const QByteArray &bytes);

// Whether a line, without its line end, is one of the seven marker bytes alone.
bool isMarkerLine(QByteArrayView line);
