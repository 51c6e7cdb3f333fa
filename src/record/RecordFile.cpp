#include "record/RecordFile.h"

#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

bool writeAll(int fd, QByteArrayView bytes, off_t at = 0)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), at + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The names of a file's extended attributes, from what listxattr() gives.
QList<QByteArray> attributeNames(const std::function<ssize_t(char *, size_t)> &list, bool *ok)
{
    *ok = false;
    ssize_t size = list(nullptr, 0);
    if (size < 0) {
        // A file system that keeps no attributes has none to lose.
        *ok = errno == ENOTSUP;
        return {};
    }
    QByteArray names(size, '\0');
    size = size > 0 ? list(names.data(), names.size()) : 0;
    if (size < 0)
        return {};
    names.truncate(size);
    QList<QByteArray> result = names.split('\0');
    result.removeAll(QByteArray());
    *ok = true;
    return result;
}

// Gives the open file exactly the extended attributes of the file at the
// path, the ACL among them, and none that the new file got from its folder.
bool copyAttributes(const QByteArray &from, int to)
{
    bool listed = false;
    const QList<QByteArray> names = attributeNames(
        [&](char *list, size_t size) { return ::listxattr(from.constData(), list, size); }, &listed);
    if (!listed)
        return false;
    for (const QByteArray &name : names) {
        ssize_t size = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        QByteArray value(std::max<ssize_t>(size, 0), '\0');
        if (size > 0)
            size = ::getxattr(from.constData(), name.constData(), value.data(), value.size());
        if (size < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(size), 0) != 0)
            return false;
    }
    const QList<QByteArray> given = attributeNames(
        [&](char *list, size_t size) { return ::flistxattr(to, list, size); }, &listed);
    if (!listed)
        return false;
    for (const QByteArray &name : given) {
        if (!names.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    }
    return true;
}

// Makes the new file what the older one was: its owner and group, its mode,
// then its ACL and other extended attributes (an ACL set before the mode
// would lose its mask to it). False where any of that cannot be kept.
bool takeOver(int fd, const QByteArray &older, const struct stat &was)
{
    struct stat now{};
    return ::fchown(fd, was.st_uid, was.st_gid) == 0 && ::fchmod(fd, was.st_mode & 07777) == 0
        && copyAttributes(older, fd) && ::fstat(fd, &now) == 0 && now.st_uid == was.st_uid
        && now.st_gid == was.st_gid && (now.st_mode & 07777) == (was.st_mode & 07777);
}

// So that a power cut just after the rename keeps the new file.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

enum class Replaced { Yes, No, InPlace };

// The record goes to a temporary file beside the file, which is then renamed
// over it, but only where the new file can be all that the older one was;
// otherwise, or where the folder refuses the temporary file or the rename,
// the older file is to be written in place. The temporary file's name is
// short, so that a file whose name the file system only just takes is saved
// again.
Replaced replaceFile(const QByteArray &file, const QByteArray &bytes, const struct stat *older)
{
    // Another name of the file would keep the older record.
    if (older && older->st_nlink != 1)
        return Replaced::InPlace;
    const Replaced refused = older ? Replaced::InPlace : Replaced::No;

    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray folder = file.left(file.lastIndexOf('/') + 1);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + ".keltab-";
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
    if (fd < 0)
        return refused;

    Descriptor out(fd);
    const auto removed = [&temporary](Replaced outcome) {
        ::unlink(temporary.constData());
        return outcome;
    };
    if (older && !takeOver(fd, file, *older))
        return removed(Replaced::InPlace);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0 || !out.close()) {
        // Writing in place needs no room beyond what it adds to the older file.
        const bool noRoom = errno == ENOSPC || errno == EDQUOT;
        return removed(noRoom ? refused : Replaced::No);
    }
    if (::rename(temporary.constData(), file.constData()) != 0)
        return removed(refused);
    syncFolder(folder);
    return Replaced::Yes;
}

// Room for the new record in the open file, made before a byte of the older
// one is overwritten. fallocate() is called itself: glibc's posix_fallocate()
// writes into the file where the file system cannot reserve. Where nothing
// can be reserved, the part of the record past the file's end is written
// first and synced, so that the file system takes every block it needs,
// those of its own block map included.
bool makeRoom(int fd, off_t size, const QByteArray &bytes)
{
    if (::fallocate(fd, 0, 0, bytes.size()) == 0)
        return true;
    if (errno == EOPNOTSUPP
        && (bytes.size() <= size || (writeAll(fd, QByteArrayView(bytes).sliced(size), size) && ::fsync(fd) == 0)))
        return true;
    // What was added of the record goes again.
    struct stat status{};
    if (::fstat(fd, &status) == 0 && status.st_size > size)
        ::ftruncate(fd, size);
    return false;
}

// Whether the file size limit lets the whole record be written: a write past
// it is cut short, and in place that would leave half a record even where the
// file is no larger than it was.
bool withinFileSizeLimit(qint64 length)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0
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
    if (::fstat(fd, &status) != 0 || !withinFileSizeLimit(bytes.size()) || !makeRoom(fd, status.st_size, bytes))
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
    case Replaced::InPlace:
        saved = writeInPlace(file, bytes);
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
