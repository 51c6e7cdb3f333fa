#include "record/RecordFile.h"

#include "record/RecordFormat.h"
#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

    int get() const { return m_fd; }

    // Some file systems (NFS) report a failed write only here. Not tried
    // again on EINTR: Linux has closed the descriptor even then.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Calls again what a signal cut short; for calls that answer 0 or -1.
template<typename Call>
int retried(Call call)
{
    int result = 0;
    do {
        result = call();
    } while (result != 0 && errno == EINTR);
    return result;
}

// A descriptor of the regular file at the path, opened with the flags (for
// reading, or for writing without emptying it), or -1, with errno EINVAL
// where something other than a regular file stands there. It is opened
// without waiting, as opening a FIFO would wait for the other end, and the
// check is made on what was opened, so that a name that changed since it
// was last looked at is caught as well. *status is what was opened.
int openRegularFile(const QByteArray &path, int flags, struct stat *status)
{
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    const int was = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode) || was < 0
        || ::fcntl(fd, F_SETFL, was & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

using Deadline = std::chrono::steady_clock::time_point;

enum class LockTry { Taken, Busy, Failed };

// Takes both kinds of whole-file lock a program may hold, flock() and an
// open file description lock (the fcntl() kind, which sees POSIX record
// locks), without waiting. Where the second is busy the first is let go
// again, so that no two waiters ever hold one each. A kind the file system
// does not keep counts as taken.
LockTry tryLock(int fd, bool exclusive)
{
    while (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return LockTry::Busy;
        if (errno != ENOLCK && errno != EOPNOTSUPP)
            return LockTry::Failed;
        break;
    }
    struct flock whole{};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL)
            return LockTry::Taken;
        ::flock(fd, LOCK_UN);
        return error == EAGAIN || error == EACCES ? LockTry::Busy : LockTry::Failed;
    }
    return LockTry::Taken;
}

// Locks the open file, shared or exclusive, waiting for another holder until
// the deadline; the locks go with the descriptor's close. The window waits
// here, so the wait is a poll with short pauses rather than a wait for ever.
bool lockFile(int fd, bool exclusive, Deadline deadline)
{
    using namespace std::chrono;
    milliseconds pause{1};
    for (;;) {
        switch (tryLock(fd, exclusive)) {
        case LockTry::Taken:
            return true;
        case LockTry::Failed:
            return false;
        case LockTry::Busy:
            break;
        }
        const auto now = steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, milliseconds(50));
    }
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

// The names of the open file's extended attributes.
QList<QByteArray> attributeNames(int fd, bool *ok)
{
    *ok = false;
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
        // A file system that keeps no attributes has none to lose.
        *ok = errno == ENOTSUP;
        return {};
    }
    QByteArray names(size, '\0');
    size = size > 0 ? ::flistxattr(fd, names.data(), names.size()) : 0;
    if (size < 0)
        return {};
    names.truncate(size);
    QList<QByteArray> result = names.split('\0');
    result.removeAll(QByteArray());
    *ok = true;
    return result;
}

// Gives the new file exactly the extended attributes of the older one, the
// ACL among them, and none that it got from its folder.
bool copyAttributes(int from, int to)
{
    bool listed = false;
    const QList<QByteArray> names = attributeNames(from, &listed);
    if (!listed)
        return false;
    for (const QByteArray &name : names) {
        ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        QByteArray value(std::max<ssize_t>(size, 0), '\0');
        if (size > 0)
            size = ::fgetxattr(from, name.constData(), value.data(), value.size());
        if (size < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(size), 0) != 0)
            return false;
    }
    const QList<QByteArray> given = attributeNames(to, &listed);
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
bool takeOver(int fd, int older, const struct stat &was)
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

// The file that a save finds at the path, open for writing and locked.
struct OlderFile
{
    int fd;
    struct stat status;
};

enum class Replacement {
    Renamed,      // the new file stands at the path
    WriteInPlace, // nothing changed; the older file is to be written in place
    Failed,       // nothing changed, and writing in place is not to be tried
};

bool noRoom(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// `older` is null where no file stands at the path yet.
Replacement replaceFile(const QByteArray &file, const QByteArray &bytes, const OlderFile *older)
{
    // Another name of the file would keep the older record.
    if (older && older->status.st_nlink != 1)
        return Replacement::WriteInPlace;
    const Replacement refused = older ? Replacement::WriteInPlace : Replacement::Failed;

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
    // A disk without room for the new file has none for writing in place
    // either, where a copy-on-write file system needs as much again.
    if (fd < 0)
        return noRoom(errno) ? Replacement::Failed : refused;

    Descriptor out(fd);
    auto removeTemporary = qScopeGuard([&temporary] { ::unlink(temporary.constData()); });
    if (older && !takeOver(fd, older->fd, older->status))
        return Replacement::WriteInPlace;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0 || !out.close())
        return Replacement::Failed;
    if (::rename(temporary.constData(), file.constData()) != 0)
        return noRoom(errno) ? Replacement::Failed : refused;
    removeTemporary.dismiss();
    syncFolder(folder);
    return Replacement::Renamed;
}

// File systems that write every changed block anew, so that overwriting a
// file takes as much free room as writing it fresh.
bool copiesOnWrite(int fd)
{
    constexpr __fsword_t Btrfs = 0x9123683e;
    constexpr __fsword_t Bcachefs = 0xca451a4e;
    constexpr __fsword_t Zfs = 0x2fc12fc1;
    constexpr __fsword_t Nilfs = 0x3434;
    struct statfs system{};
    if (::fstatfs(fd, &system) != 0)
        return false;
    return system.f_type == Btrfs || system.f_type == Bcachefs || system.f_type == Zfs || system.f_type == Nilfs;
}

// Proves, on a file system that copies on write, that it has room for all
// of the record: the record is written past the file's end and synced, and
// the file is cut back to its length. Overwriting takes as much room again,
// which the file system gives back to the overwrite once the proof is cut
// away. What it reports free is no proof: btrfs counts room near the end of
// the disk that it cannot give.
bool proveRoom(int fd, off_t size, const QByteArray &bytes)
{
    const bool written = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    return retried([&] { return ::ftruncate(fd, size); }) == 0 && written;
}

// Room for the new record in the open file, made before a byte of the older
// one is overwritten.
//
// Where the file system copies on write, the room is proven first, as no
// block the file already has can be reserved: each one overwritten takes a
// new one. Blocks the file shares with another (a copy by reflink) are made
// its own. Then the file is given room up to the record's length;
// fallocate() is called itself, as glibc's posix_fallocate() writes into the
// file where the file system cannot reserve. Where nothing can be reserved,
// the part of the record past the file's end is written first and synced, so
// that the file system takes every block it needs, those of its own block
// map included.
bool makeRoom(int fd, off_t size, const QByteArray &bytes)
{
    if (copiesOnWrite(fd) && !proveRoom(fd, size, bytes))
        return false;
    const off_t shared = std::min<off_t>(size, bytes.size());
    if (shared > 0 && retried([&] { return ::fallocate(fd, FALLOC_FL_UNSHARE_RANGE, 0, shared); }) != 0
        && errno != EOPNOTSUPP)
        return false;
    if (retried([&] { return ::fallocate(fd, 0, 0, bytes.size()); }) == 0)
        return true;
    if (errno == EOPNOTSUPP
        && (bytes.size() <= size || (writeAll(fd, QByteArrayView(bytes).sliced(size), size) && ::fsync(fd) == 0)))
        return true;
    // What was added of the record goes again.
    struct stat status{};
    if (::fstat(fd, &status) == 0 && status.st_size > size)
        retried([&] { return ::ftruncate(fd, size); });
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

// Overwrites the open, locked file, which then takes the new length, once
// there is room for all of it; without room it is left as it was. The
// caller closes it, which gives up the lock after the sync.
bool writeInPlace(int fd, const QByteArray &bytes)
{
    struct stat status{};
    return withinFileSizeLimit(bytes.size()) && ::fstat(fd, &status) == 0 && makeRoom(fd, status.st_size, bytes)
        && writeAll(fd, bytes) && retried([&] { return ::ftruncate(fd, bytes.size()); }) == 0
        && ::fsync(fd) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the path still leads to the open file: a save that waited for its
// lock may find that another one has put a new file there meanwhile.
bool stillThere(const QByteArray &file, const struct stat &opened, bool followLink)
{
    struct stat now{};
    const int found = followLink ? ::stat(file.constData(), &now) : ::lstat(file.constData(), &now);
    return found == 0 && sameFile(now, opened);
}

// Removes the file that a save through a dangling link made and could not
// fill, under the name the kernel gave it, so that no empty file is left.
void removeMadeFile(int fd)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray name(PATH_MAX, '\0');
    const ssize_t length = ::readlink(self.constData(), name.data(), name.size() - 1);
    struct stat opened{};
    struct stat there{};
    if (length <= 0 || ::fstat(fd, &opened) != 0)
        return;
    name.truncate(length);
    if (::lstat(name.constData(), &there) == 0 && sameFile(there, opened))
        ::unlink(name.constData());
}

enum class Attempt { Saved, Failed, StartOver };

// A regular file stands at the path: it is replaced by a new one, or
// written in place. It is opened as a program that writes a file opens it,
// creating it where none is, so that the kernel decides whether this user
// may write a file that another planted in a shared sticky folder
// (fs.protected_regular).
Attempt saveOverFile(const QByteArray &file, const QByteArray &bytes, const struct stat &found, Deadline deadline)
{
    OlderFile older{};
    older.fd = openRegularFile(file, O_WRONLY | O_CREAT | O_NOFOLLOW, &older.status);
    if (older.fd < 0)
        return errno == ELOOP || errno == ENOENT ? Attempt::StartOver : Attempt::Failed;
    Descriptor opened(older.fd);
    if (!sameFile(older.status, found))
        return Attempt::StartOver;
    if (!lockFile(older.fd, true, deadline))
        return Attempt::Failed;
    if (!stillThere(file, older.status, false) || ::fstat(older.fd, &older.status) != 0)
        return Attempt::StartOver;
    switch (replaceFile(file, bytes, &older)) {
    case Replacement::Renamed:
        return Attempt::Saved;
    case Replacement::Failed:
        return Attempt::Failed;
    case Replacement::WriteInPlace:
        break;
    }
    return writeInPlace(older.fd, bytes) && opened.close() ? Attempt::Saved : Attempt::Failed;
}

// A symbolic link stands at the path: the file it names is written in place,
// opened through the link, so that the link stays a link and the kernel
// alone follows it, or refuses to. A temporary file renamed beside the file
// it names would need that file's name, found past the kernel's guards.
Attempt saveThroughLink(const QByteArray &file, const QByteArray &bytes, Deadline deadline)
{
    // Looked at first only so that no FIFO or device is ever opened; what is
    // opened below is checked again.
    struct stat target{};
    const bool dangling = ::stat(file.constData(), &target) != 0;
    if (dangling ? errno != ENOENT : !S_ISREG(target.st_mode))
        return Attempt::Failed;
    struct stat status{};
    const int fd = openRegularFile(file, O_WRONLY | O_CREAT, &status);
    if (fd < 0)
        return Attempt::Failed;
    Descriptor linked(fd);
    // Made just now, by this save: it goes again unless the save succeeds.
    const bool made = dangling && status.st_size == 0 && status.st_uid == ::geteuid();
    Attempt attempt = Attempt::Failed;
    if (lockFile(fd, true, deadline)) {
        if (!stillThere(file, status, true))
            attempt = Attempt::StartOver;
        else if (writeInPlace(fd, bytes))
            attempt = Attempt::Saved;
    }
    if (attempt != Attempt::Saved && made)
        removeMadeFile(fd);
    if (attempt == Attempt::Saved && !linked.close())
        return Attempt::Failed;
    return attempt;
}

bool saveBytes(const QByteArray &file, const QByteArray &bytes, std::chrono::milliseconds lockWait)
{
    const Deadline deadline = std::chrono::steady_clock::now() + lockWait;
    for (;;) {
        struct stat found{};
        if (::lstat(file.constData(), &found) != 0)
            return errno == ENOENT && replaceFile(file, bytes, nullptr) == Replacement::Renamed;
        // A directory, a FIFO or a device is left as it is.
        Attempt attempt = Attempt::Failed;
        if (S_ISREG(found.st_mode))
            attempt = saveOverFile(file, bytes, found, deadline);
        else if (S_ISLNK(found.st_mode))
            attempt = saveThroughLink(file, bytes, deadline);
        if (attempt != Attempt::StartOver)
            return attempt == Attempt::Saved;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

} // namespace

SaveOutcome saveRecordFile(const QString &path, const CharacterRecord &record, std::chrono::milliseconds lockWait)
{
    int unmappable = 0;
    const QByteArray bytes = writeRecord(record, &unmappable);
    if (bytes.size() > MaxRecordFileSize)
        return SaveOutcome::TooLarge;
    if (!saveBytes(QFile::encodeName(path), bytes, lockWait))
        return SaveOutcome::Failed;
    return unmappable > 0 ? SaveOutcome::SavedWithReplacements : SaveOutcome::Saved;
}

LoadOutcome loadRecordFile(const QString &path, std::chrono::milliseconds lockWait)
{
    LoadOutcome outcome;
    struct stat status{};
    const int fd = openRegularFile(QFile::encodeName(path), O_RDONLY, &status);
    if (fd < 0)
        return outcome;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return outcome;
    }
    if (!lockFile(fd, false, std::chrono::steady_clock::now() + lockWait))
        return outcome;
    const std::optional<QByteArray> bytes = readRecordBytes(file);
    // Gives up the lock: the bytes are read, and a save waits no longer.
    file.close();
    if (!bytes)
        return outcome;
    RecordReadResult read = readRecord(*bytes);
    if (read.status != RecordReadResult::Ok) {
        outcome.status = LoadOutcome::Invalid;
        return outcome;
    }
    outcome.status = LoadOutcome::Loaded;
    outcome.record = std::move(read.record);
    return outcome;
}
