#include "record/RecordFile.h"

#include "record/RecordFormat.h"
#include "record/RecordReader.h"
#include "record/RecordWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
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

// Locks the open file (LOCK_SH or LOCK_EX), waiting up to `wait` for another
// holder; the lock goes with the descriptor's close. The window waits here,
// so the wait is a poll with short pauses rather than a wait for ever. A file
// system that keeps no locks counts as locked.
bool lockFile(int fd, int operation, std::chrono::milliseconds wait)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + wait;
    milliseconds pause{1};
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return true;
        if (errno == EINTR)
            continue;
        const auto now = steady_clock::now();
        if (errno != EWOULDBLOCK || now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, milliseconds(50));
    }
    return true;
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

// The file that a save finds at the path, open for writing.
struct OlderFile
{
    int fd;
    struct stat status;
};

enum class Replacement {
    Renamed,      // the new file stands at the path
    WriteInPlace, // nothing changed; the older file is to be written in place
    Failed,       // nothing changed, and writing in place would fail as well
};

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
    if (fd < 0)
        return refused;

    Descriptor out(fd);
    auto removeTemporary = qScopeGuard([&temporary] { ::unlink(temporary.constData()); });
    if (older && !takeOver(fd, older->fd, older->status))
        return Replacement::WriteInPlace;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0 || !out.close()) {
        // Writing in place needs no room beyond what it adds to the older file.
        const bool noRoom = errno == ENOSPC || errno == EDQUOT;
        return noRoom ? refused : Replacement::Failed;
    }
    if (::rename(temporary.constData(), file.constData()) != 0)
        return refused;
    removeTemporary.dismiss();
    syncFolder(folder);
    return Replacement::Renamed;
}

// Room for the new record in the open file, made before a byte of the older
// one is overwritten. fallocate() is called itself: glibc's posix_fallocate()
// writes into the file where the file system cannot reserve. Where nothing
// can be reserved, the part of the record past the file's end is written
// first and synced, so that the file system takes every block it needs,
// those of its own block map included.
bool makeRoom(int fd, off_t size, const QByteArray &bytes)
{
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

// Overwrites the open file, which then takes the new length, once there is
// room for all of it; without room it is left as it was. The file's size is
// taken under the lock, which the close gives up after the sync.
bool writeInPlace(Descriptor &file, const QByteArray &bytes, std::chrono::milliseconds lockWait)
{
    const int fd = file.get();
    struct stat status{};
    if (!withinFileSizeLimit(bytes.size()) || !lockFile(fd, LOCK_EX, lockWait) || ::fstat(fd, &status) != 0
        || !makeRoom(fd, status.st_size, bytes))
        return false;
    const bool done = writeAll(fd, bytes) && retried([&] { return ::ftruncate(fd, bytes.size()); }) == 0
        && ::fsync(fd) == 0;
    return file.close() && done;
}

bool saveBytes(const QByteArray &file, const QByteArray &bytes, std::chrono::milliseconds lockWait)
{
    // Looked at first only so that no FIFO or device is ever opened; what is
    // opened below is checked again. Through a link, the kernel's guards
    // apply here already.
    struct stat status{};
    if (::stat(file.constData(), &status) == 0 ? !S_ISREG(status.st_mode) : errno != ENOENT)
        return false;

    // For writing, so that a file the user may not write to is not replaced.
    OlderFile older{};
    older.fd = openRegularFile(file, O_WRONLY | O_NOFOLLOW, &older.status);
    if (older.fd >= 0) {
        Descriptor opened(older.fd);
        switch (replaceFile(file, bytes, &older)) {
        case Replacement::Renamed:
            return true;
        case Replacement::Failed:
            return false;
        case Replacement::WriteInPlace:
            return writeInPlace(opened, bytes, lockWait);
        }
        return false;
    }
    if (errno == ENOENT)
        return replaceFile(file, bytes, nullptr) == Replacement::Renamed;
    if (errno != ELOOP)
        return false;
    // A symbolic link: written in place, opened through it, so that the
    // kernel alone follows it, or refuses to. A temporary file renamed beside
    // the file it names would need that file's name, found past the guards.
    const int fd = openRegularFile(file, O_WRONLY | O_CREAT, &status);
    if (fd < 0)
        return false;
    Descriptor linked(fd);
    return writeInPlace(linked, bytes, lockWait);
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
    if (!lockFile(fd, LOCK_SH, lockWait))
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
