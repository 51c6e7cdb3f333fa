#include "record/RecordFile.h"

#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Closes its descriptor when it goes, unless close() did so first.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    // Some file systems (NFS) report a failed write only here.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// A descriptor of the regular file at the path, opened for reading or for
// writing (without emptying it), or -1. It is opened without waiting, as
// opening a FIFO would wait for the other end, and the check is made on what
// was opened, so that a name that changed since it was last looked at is
// caught as well.
int openRegularFile(const QByteArray &path, int access)
{
    const int fd = ::open(path.constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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

// Where the path's chain of symbolic links ends, or the path itself: the
// file that is written, so that the links stay links.
QByteArray followLinks(QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status{};
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length <= 0 || size_t(length) == sizeof target)
            return path;
        if (target[0] == '/')
            path = QByteArray(target, length);
        else
            path = path.left(path.lastIndexOf('/') + 1) + QByteArray(target, length);
    }
    return path;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

enum class Replaced { Yes, No, NoTemporaryFile };

// The record goes to a temporary file beside the file, which is then renamed
// over it. The temporary file's name is short, so that a file whose name the
// file system only just takes is saved again.
Replaced replaceFile(const QByteArray &file, const QByteArray &bytes, const struct stat *older)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray directory = file.left(file.lastIndexOf('/') + 1);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = directory + ".keltab-";
        for (int letter = 0; letter < 6; ++letter)
            temporary += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        // A new file gets the permissions any new file gets here; one that
        // takes an older file's place gets that file's below, and until then
        // no one else's.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                    older ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const bool folderRefuses = errno == EACCES || errno == EPERM || errno == ENOSPC || errno == EDQUOT;
        return folderRefuses ? Replaced::NoTemporaryFile : Replaced::No;
    }

    Descriptor out(fd);
    bool done = true;
    if (older) {
        // The owner and group stay where the user may keep them (root, or a
        // group of the user's own); chown() comes first, as it may clear the
        // set-user and set-group bits.
        [[maybe_unused]] const int kept = ::fchown(fd, older->st_uid, older->st_gid);
        done = ::fchmod(fd, older->st_mode & 07777) == 0;
    }
    done = done && writeAll(fd, bytes) && ::fsync(fd) == 0;
    done = out.close() && done && ::rename(temporary.constData(), file.constData()) == 0;
    if (!done)
        ::unlink(temporary.constData());
    return done ? Replaced::Yes : Replaced::No;
}

// Room for `length` bytes in the open file, made before a byte of it is
// overwritten. fallocate() is called itself: glibc's posix_fallocate() writes
// into the file where the file system cannot reserve.
bool makeRoom(int fd, off_t size, off_t length)
{
    if (::fallocate(fd, 0, 0, length) == 0)
        return true;
    const int error = errno;
    // A file system that ran out part way may have grown the file already.
    struct stat status{};
    if (::fstat(fd, &status) != 0 || (status.st_size > size && ::ftruncate(fd, size) != 0))
        return false;
    if (error != EOPNOTSUPP)
        return false;
    // Where nothing can be reserved, the free space must hold the whole
    // record, and the file size limit, which fallocate() checks, must let it.
    struct statvfs space{};
    rlimit limit{};
    return ::fstatvfs(fd, &space) == 0 && quint64(space.f_bavail) * space.f_frsize >= quint64(length)
        && ::getrlimit(RLIMIT_FSIZE, &limit) == 0
        && (limit.rlim_cur == RLIM_INFINITY || rlim_t(length) <= limit.rlim_cur);
}

// Overwrites the file, which then takes the new length, once there is room
// for all of it; without room it is left as it was.
bool writeInPlace(const QByteArray &file, const QByteArray &bytes)
{
    const int fd = openRegularFile(file, O_WRONLY);
    if (fd < 0)
        return false;
    Descriptor out(fd);
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !makeRoom(fd, status.st_size, bytes.size()))
        return false;
    const bool done = writeAll(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
    return out.close() && done;
}

} // namespace

SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record)
{
    int unmappable = 0;
    const QByteArray bytes = writeRecord(record, &unmappable);
    if (bytes.size() > MaxRecordFileSize)
        return SaveOutcome::TooLarge;

    const QByteArray file = followLinks(QFile::encodeName(path));
    struct stat older{};
    const bool exists = ::stat(file.constData(), &older) == 0;
    // A link that goes round in a loop names nothing.
    if (!exists && errno != ENOENT)
        return SaveOutcome::Failed;
    // The rename would put a regular file in place of a FIFO or a device
    // node, and a file the user may not write to is not replaced either.
    if (exists && (!S_ISREG(older.st_mode) || ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0))
        return SaveOutcome::Failed;

    bool saved = false;
    switch (replaceFile(file, bytes, exists ? &older : nullptr)) {
    case Replaced::Yes:
        saved = true;
        break;
    case Replaced::No:
        break;
    case Replaced::NoTemporaryFile:
        saved = exists && writeInPlace(file, bytes);
        break;
    }
    if (!saved)
        return SaveOutcome::Failed;
    return unmappable > 0 ? SaveOutcome::SavedWithReplacements : SaveOutcome::Saved;
}

LoadOutcome loadRecordFile(const QString &path)
{
    LoadOutcome outcome;
    const int fd = openRegularFile(QFile::encodeName(path), O_RDONLY);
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
