#include "record/RecordFile.h"

#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SaveOutcome writeRecordTo(QIODevice &device, const CharacterRecord &record)
{
    int unmappable = 0;
    const QByteArray bytes = writeRecord(record, &unmappable);
    if (device.write(bytes) != bytes.size())
        return SaveOutcome::Failed;
    return unmappable > 0 ? SaveOutcome::SavedWithReplacements : SaveOutcome::Saved;
}

namespace {

// Whether the path names a regular file or nothing yet, a symbolic link
// followed: not a directory, a FIFO, a device or a socket, nor a link that
// goes round in a loop.
bool mayBecomeRegularFile(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return S_ISREG(status.st_mode);
    return errno == ENOENT;
}

// A descriptor of the regular file at the path, opened for reading, or -1.
// It is opened without waiting, as opening a FIFO would wait for a writer,
// and the check is made on what was opened, so that a name that changed since
// it was last looked at is caught as well.
int openRegularFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status{};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record)
{
    // The rename at the end would put a regular file in place of a FIFO or a
    // device node, and the direct write would wait on a FIFO for a reader.
    if (!mayBecomeRegularFile(path))
        return SaveOutcome::Failed;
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
    const int fd = openRegularFile(path);
    if (fd < 0) {
        outcome.status = LoadOutcome::CannotOpen;
        return outcome;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        outcome.status = LoadOutcome::CannotOpen;
        return outcome;
    }
    RecordReadResult read = readRecord(file);
    if (file.error() != QFileDevice::NoError) {
        outcome.status = LoadOutcome::CannotOpen;
        return outcome;
    }
    if (read.status != RecordReadResult::Ok) {
        outcome.status = LoadOutcome::Invalid;
        return outcome;
    }
    outcome.status = LoadOutcome::Loaded;
    outcome.record = std::move(read.record);
    return outcome;
}
