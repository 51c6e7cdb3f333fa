#include "record/RecordFile.h"

#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QFile>
#include <QSaveFile>

SaveOutcome writeRecordTo(QIODevice &device, const CharacterRecord &record)
{
    int unmappable = 0;
    const QByteArray bytes = writeRecord(record, &unmappable);
    if (device.write(bytes) != bytes.size())
        return SaveOutcome::Failed;
    return unmappable > 0 ? SaveOutcome::SavedWithReplacements : SaveOutcome::Saved;
}

SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return SaveOutcome::Failed;
    SaveOutcome outcome = writeRecordTo(file, record);
    // Flushed here because commit() (Qt 6.4) overlooks a failure of the flush
    // it makes itself: a full disk would leave a cut file renamed into place.
    if (outcome != SaveOutcome::Failed && !file.flush())
        outcome = SaveOutcome::Failed;
    if (outcome == SaveOutcome::Failed) {
        // commit() after cancelWriting() drops the temporary file and keeps
        // the older one; the destructor is not relied on for that.
        file.cancelWriting();
        file.commit();
        return SaveOutcome::Failed;
    }
    if (!file.commit())
        return SaveOutcome::Failed;
    return outcome;
}

LoadOutcome loadRecordFile(const QString &path)
{
    LoadOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.status = LoadOutcome::CannotOpen;
        return outcome;
    }
    // The first line decides before the rest is read, so that picking a
    // large file that is no record costs nothing. Four bytes hold the marker
    // line and tell where it ends.
    if (readRecord(file.peek(4)).status == RecordReadResult::NotARecord) {
        outcome.status = LoadOutcome::Invalid;
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        outcome.status = LoadOutcome::CannotOpen;
        return outcome;
    }
    RecordReadResult read = readRecord(bytes);
    if (read.status != RecordReadResult::Ok) {
        outcome.status = LoadOutcome::Invalid;
        return outcome;
    }
    outcome.status = LoadOutcome::Loaded;
    outcome.record = std::move(read.record);
    return outcome;
}
