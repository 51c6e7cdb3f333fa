#pragma once

#include "record/CharacterRecord.h"

#include <QByteArray>

struct RecordReadResult
{
    enum Status {
        Ok,
        NotARecord, // the first line is not the record marker alone
        EndedEarly, // the bytes end before the line that ends Notes
    };
    Status status = NotARecord;
    // The record read; when the status is not Ok, an empty record, never a
    // half-read one.
    CharacterRecord record;
};

// Reads a record file's bytes. A line ends at LF (or at the end of the bytes)
// and loses one CR ahead of that end, so lines that end in a lone LF, as
// another editor may leave them, read as well. The lines of a multi-line text
// come back joined by "\n"; whatever follows the line that ends Notes is not
// read.
RecordReadResult readRecord(const QByteArray &bytes);

// Whether a line, without its line end, is one of the seven marker bytes alone.
bool isMarkerLine(QByteArrayView line);
