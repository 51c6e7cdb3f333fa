#pragma once

#include "record/CharacterRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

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

// Reads a record from a record file's bytes, line by line. A line ends at LF
// (or at the end of the bytes) and loses one CR ahead of that end, so lines
// that end in a lone LF, as another editor may leave them, read as well. The
// lines of a multi-line text come back joined by "\n". Reading stops at the
// line that ends Notes: whatever follows it is no part of the record. A
// record is at most MaxRecordFileSize bytes, from its first byte to the end
// of that line; of the bytes, no more than one past that bound is looked at.
RecordReadResult readRecord(QByteArrayView bytes);
// The same, from the device's position, of what readRecordBytes() takes from
// it. A device that cannot be read gives EndedEarly.
RecordReadResult readRecord(QIODevice &device);
// The bytes from the device's position that a record may take: they are read
// in one go, up to MaxRecordFileSize + 1 bytes or the device's end, and the
// device is left there, past whatever of that followed the record; it need
// not be able to seek. Nothing where the device cannot be read.
std::optional<QByteArray> readRecordBytes(QIODevice &device);

// Whether a line, without its line end, is one of the seven marker bytes alone.
bool isMarkerLine(QByteArrayView line);
