#pragma once

#include "record/CharacterRecord.h"

#include <QByteArray>

// The whole record file: every line ends in CR LF, and each "\n" inside a
// text starts a new line. Characters Windows-1252 cannot hold are written as
// '?'; *unmappable, when given, is set to their number.
QByteArray writeRecord(const CharacterRecord &record, int *unmappable = nullptr);
