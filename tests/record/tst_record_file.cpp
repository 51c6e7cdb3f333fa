#include "record/RecordFile.h"
#include "record/RecordFormat.h"
#include "record/HeldLock.h"
#include "record/KernelGuard.h"
#include "record/RecordReader.h"
#include "record/RecordSamples.h"
#include "record/RecordWriter.h"
#include "record/SpecialFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace RecordSamples;
using F = CharacterRecord;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<not readable>";
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Files may grow no larger than `bytes` while it lives; a larger write fails
// with EFBIG, as on a full disk. Root is bound by this limit too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// While it lives, no file can be made in the folder, by root neither: the
// folder loses its write permission, and root's right to write past
// permissions (CAP_DAC_OVERRIDE) is put aside on this thread until the end.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        ::chmod(m_folder.constData(), 0555);
        if (::syscall(SYS_capget, &m_header, m_capabilities) == 0) {
            __user_cap_data_struct lowered[2] = {m_capabilities[0], m_capabilities[1]};
            lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        }
        const QByteArray probe = m_folder + "/probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        m_active = fd < 0 && errno == EACCES;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_capabilities);
        ::chmod(m_folder.constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool active() const { return m_active; }

private:
    QByteArray m_folder;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_capabilities[2]{};
    bool m_lowered = false;
    bool m_active = false;
};

struct FileState
{
    QByteArray bytes;
    ino_t inode = 0;
    mode_t mode = 0; // the type and permission bits
    uid_t owner = 0;
    gid_t group = 0;
};

FileState stateOf(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {contents(path), status.st_ino, status.st_mode, status.st_uid, status.st_gid};
}

// The process's peak resident memory in bytes, as the kernel counts it.
qint64 peakResident()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read whole: the file tells no size, so atEnd() cannot be trusted.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmHWM:") && line.endsWith(" kB"))
            return line.mid(6).chopped(3).trimmed().toLongLong() * 1024;
    }
    return -1;
}

// How far the peak resident memory rises above the memory in use while `work`
// runs; -1 where the peak cannot be reset and read.
qint64 peakGrowth(const std::function<void()> &work)
{
    // Writing 5 to clear_refs sets the peak back to what is resident now.
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const bool reset = ::write(fd, "5", 1) == 1;
    ::close(fd);
    const qint64 before = peakResident();
    if (!reset || before < 0)
        return -1;
    work();
    return peakResident() - before;
}


// Runs `work` as another user, on a thread of its own: the raw system calls
// change the credentials of the calling thread alone. False where they cannot
// be changed (the test does not run as root).
bool runAs(uid_t user, gid_t group, std::vector<gid_t> groups, const std::function<void()> &work)
{
    bool switched = false;
    std::thread thread([&] {
        switched = ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0
            && ::syscall(SYS_setresgid, group, group, group) == 0 && ::syscall(SYS_setresuid, user, user, user) == 0;
        if (switched)
            work();
    });
    thread.join();
    return switched;
}

// An access ACL as the kernel keeps it in the attribute
// system.posix_acl_access: a version, then (tag, permissions, id) entries
// ordered by tag and id.
QByteArray accessAcl(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray acl;
    const auto put = [&acl](auto value) { acl.append(reinterpret_cast<const char *>(&value), sizeof value); };
    put(quint32(2));
    for (const auto &[tag, permissions, id] : entries) {
        put(quint16(tag));
        put(quint16(permissions));
        put(quint32(id));
    }
    return acl;
}

// The value of an extended attribute of the file, or "<none>".
QByteArray attribute(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(file.constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray("<none>") : value.left(size);
}

// What the folder holds, hidden entries included.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file system mounted for a test, and unmounted when it goes.
class Mount
{
public:
    Mount(const QString &target) : m_target(target) {}
    ~Mount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH);
    }
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

    // Another file's contents seen at the target, which the kernel then
    // keeps from being renamed over (EBUSY).
    bool bind(const QString &source)
    {
        m_mounted = ::mount(QFile::encodeName(source).constData(), QFile::encodeName(m_target).constData(),
                            nullptr, MS_BIND, nullptr) == 0;
        return m_mounted;
    }
    // A new ext2 file system of the given size in KiB, with 1 KiB blocks and
    // none kept back for root, in a loop-mounted image. ext2 cannot reserve
    // room: fallocate() is not supported there.
    bool ext2(const QString &image, int kib)
    {
        return format(image, u"ext2"_s, kib, {u"-q"_s, u"-F"_s, u"-b"_s, u"1024"_s, u"-m"_s, u"0"_s});
    }
    // A new file system of the type ("btrfs", "xfs"...) and size in KiB, made
    // by mkfs.<type> with the options, in a loop-mounted image.
    bool format(const QString &image, const QString &type, int kib, const QStringList &options)
    {
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(kib) * 1024))
            return false;
        file.close();
        const auto run = [](const QString &program, const QStringList &arguments) {
            QProcess process;
            process.start(program, arguments);
            return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 0;
        };
        m_mounted = run(u"mkfs."_s + type, options + QStringList{image})
            && run(u"mount"_s, {u"-t"_s, type, u"-o"_s, u"loop"_s, image, m_target});
        return m_mounted;
    }

private:
    QString m_target;
    bool m_mounted = false;
};

// Fills the file system that holds the folder until exactly `blocks` of its
// blocks are free: one large file, then single blocks.
bool leaveFreeBlocks(const QString &folder, qint64 blocks)
{
    const QByteArray name = QFile::encodeName(folder);
    const auto freeBlocks = [&name]() -> qint64 {
        struct statvfs space{};
        return ::statvfs(name.constData(), &space) == 0 ? qint64(space.f_bavail) : -1;
    };
    QFile filler(folder + u"/filler"_s);
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk(64 * 1024, 'f');
    while (filler.write(chunk) == chunk.size() && filler.flush()) {
    }
    filler.close();
    ::sync();
    for (int round = 0; round < 100 && freeBlocks() >= 0 && freeBlocks() < blocks; ++round) {
        if (!filler.resize(std::max<qint64>(0, filler.size() - (blocks - freeBlocks()) * 1024)))
            return false;
        ::sync();
    }
    for (int pad = 0; freeBlocks() > blocks; ++pad) {
        QFile block(folder + u"/pad"_s + QString::number(pad));
        if (!block.open(QIODevice::WriteOnly) || block.write(QByteArray(1024, 'p')) != 1024)
            return false;
        block.close();
        ::sync();
    }
    return freeBlocks() == blocks;
}

// The bytes free on the file system that holds the folder, for this user.
qint64 freeBytes(const QString &folder)
{
    struct statvfs space{};
    if (::statvfs(QFile::encodeName(folder).constData(), &space) != 0)
        return -1;
    return qint64(space.f_bavail) * qint64(space.f_frsize);
}

// Fills the file system that holds the folder until about `bytes` are free,
// no fewer: files of a MiB until no more fit, of which the last go again
// until there are two MiB to spare; then files of 4 KiB, each synced, until
// no more fit, of which the last go again until the mark is reached. So the
// room it reports is the room it has: a file system may report room that it
// cannot give.
bool fillLeaving(const QString &folder, qint64 bytes)
{
    QStringList made;
    const auto write = [&](qint64 length, bool sync) {
        const QString name = folder + u"/fill"_s + QString::number(made.size());
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        made << name;
        const QByteArray piece(length, 'f');
        bool written = ::write(fd, piece.constData(), piece.size()) == piece.size();
        written = (!sync || ::fsync(fd) == 0) && written;
        ::close(fd);
        return written;
    };
    const auto removeUntil = [&](qint64 room) {
        ::sync();
        while (freeBytes(folder) < room && !made.isEmpty()) {
            ::unlink(QFile::encodeName(made.takeLast()).constData());
            ::sync();
        }
    };
    const qint64 mebibyte = 1024 * 1024;
    while (write(mebibyte, false)) {
    }
    removeUntil(bytes + 2 * mebibyte);
    while (write(4096, true)) {
    }
    removeUntil(bytes);
    return freeBytes(folder) >= bytes;
}

// How many of this process's descriptors are open on the file.
int descriptorsOn(const struct stat &file)
{
    int count = 0;
    const QStringList descriptors = QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &descriptor : descriptors) {
        struct stat status{};
        const QByteArray name = "/proc/self/fd/" + descriptor.toLatin1();
        if (::stat(name.constData(), &status) == 0 && status.st_dev == file.st_dev && status.st_ino == file.st_ino)
            ++count;
    }
    return count;
}

// A copy of the file that shares its blocks (a reflink, as cp --reflink
// makes), where the file system can share them.
bool cloneFile(const QString &from, const QString &to)
{
    constexpr unsigned long Ficlone = _IOW(0x94, 9, int);
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int copy = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool cloned = source >= 0 && copy >= 0 && ::ioctl(copy, Ficlone, source) == 0;
    if (source >= 0)
        ::close(source);
    if (copy >= 0)
        ::close(copy);
    return cloned;
}

} // namespace

class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveAndLoad();
    void savingAgainReplacesTheFile();
    void replacedCharacters();
    void failedSaveKeepsTheOlderFile_data();
    void failedSaveKeepsTheOlderFile();
    void fullDiskKeepsTheOlderFile();
    void inPlaceSaveMakesRoomFirst_data();
    void inPlaceSaveMakesRoomFirst();
    void replacedFileKeepsItsPermissions_data();
    void replacedFileKeepsItsPermissions();
    void recordPastTheBoundIsNotWritten_data();
    void recordPastTheBoundIsNotWritten();
    void loadFailures_data();
    void loadFailures();
    void readingStopsAtTheEndOfTheRecord_data();
    void readingStopsAtTheEndOfTheRecord();
    void recordSizeBound_data();
    void recordSizeBound();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void onlyRegularFilesAreReplaced_data();
    void onlyRegularFilesAreReplaced();
    void saveWritesThroughSymbolicLinks_data();
    void saveWritesThroughSymbolicLinks();
    void saveKeepsWhatTheFileWas_data();
    void saveKeepsWhatTheFileWas();
    void inPlaceSaveWithoutReservingRoom_data();
    void inPlaceSaveWithoutReservingRoom();
    void onlyTheKernelFollowsLinks_data();
    void onlyTheKernelFollowsLinks();
    void lockedFileWaitsThenGivesUp_data();
    void lockedFileWaitsThenGivesUp();
    void saveThatWaitedWritesTheFileThereNow_data();
    void saveThatWaitedWritesTheFileThereNow();
    void savesAndReadsAtOnceStayWhole_data();
    void savesAndReadsAtOnceStayWhole();
    void plantedFileIsNotWritten_data();
    void plantedFileIsNotWritten();
    void fullCopyOnWriteDiskKeepsTheOlderRecord_data();
    void fullCopyOnWriteDiskKeepsTheOlderRecord();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestRecordFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRecordFile::saveAndLoad()
{
    const CharacterRecord record = fullRecord();
    QCOMPARE(saveRecordFile(path(u"ghost"_s), record), SaveOutcome::Saved);
    QCOMPARE(contents(path(u"ghost"_s)), writeRecord(record));

    const LoadOutcome load = loadRecordFile(path(u"ghost"_s));
    QCOMPARE(load.status, LoadOutcome::Loaded);
    QCOMPARE(firstDifference(load.record, record), QString());
}

void TestRecordFile::savingAgainReplacesTheFile()
{
    const QString file = path(u"twice"_s);
    QCOMPARE(saveRecordFile(file, startRecord()), SaveOutcome::Saved);
    const QByteArray first = contents(file);
    QCOMPARE(saveRecordFile(file, startRecord()), SaveOutcome::Saved);
    QCOMPARE(contents(file), first);
    QCOMPARE(first.size(), 2304);

    // A longer file, then a shorter one: nothing of the longer one is left.
    QCOMPARE(saveRecordFile(file, fullRecord()), SaveOutcome::Saved);
    QCOMPARE(saveRecordFile(file, startRecord()), SaveOutcome::Saved);
    QCOMPARE(contents(file), first);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"twice"_s});
}

void TestRecordFile::replacedCharacters()
{
    CharacterRecord record = startRecord();
    record[F::Notes] = u"Ω\U0001F600"_s;
    QCOMPARE(saveRecordFile(path(u"greek"_s), record), SaveOutcome::SavedWithReplacements);
    const LoadOutcome load = loadRecordFile(path(u"greek"_s));
    QCOMPARE(load.status, LoadOutcome::Loaded);
    QCOMPARE(load.record[F::Notes], u"??"_s);
}

void TestRecordFile::failedSaveKeepsTheOlderFile_data()
{
    QTest::addColumn<QString>("target"); // relative to the temporary directory

    QTest::newRow("missing directory") << u"missing/record"_s;
    QTest::newRow("parent is a regular file") << u"older/record"_s;
    QTest::newRow("path is a directory") << u"folder"_s;
}

void TestRecordFile::failedSaveKeepsTheOlderFile()
{
    QFETCH(QString, target);
    const QByteArray older = "older content\r\n";
    writeFile(path(u"older"_s), older);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));

    QCOMPARE(saveRecordFile(path(target), fullRecord()), SaveOutcome::Failed);
    QCOMPARE(contents(path(u"older"_s)), older);
    QVERIFY(!QFileInfo::exists(path(u"missing"_s)));
    QVERIFY(QFileInfo(path(u"folder"_s)).isDir());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"folder"_s, u"older"_s}));
    QCOMPARE(loadRecordFile(path(target)).status, LoadOutcome::CannotOpen);
}

void TestRecordFile::fullDiskKeepsTheOlderFile()
{
    const QString file = path(u"record"_s);
    QCOMPARE(saveRecordFile(file, startRecord()), SaveOutcome::Saved);
    const QByteArray older = contents(file);
    {
        const FileSizeLimit limit(older.size() + 100);
        if (!limit.active())
            QSKIP("the file size limit cannot be set here");
        QCOMPARE(saveRecordFile(file, fullRecord()), SaveOutcome::Failed);
    }
    QCOMPARE(contents(file), older);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"record"_s});
    QCOMPARE(loadRecordFile(file).status, LoadOutcome::Loaded);
}

// Where the folder takes no temporary file, the file is written in place,
// and only once there is room for all of the new record: without it the
// older file stays byte for byte, with it the new record is written whole
// and nothing of a longer older one is left.
void TestRecordFile::inPlaceSaveMakesRoomFirst_data()
{
    QTest::addColumn<QByteArray>("older"); // null: no file yet
    QTest::addColumn<CharacterRecord>("record");
    QTest::addColumn<qint64>("limit"); // the file size limit while saving, 0 for none
    QTest::addColumn<bool>("saved");

    const QByteArray start = writeRecord(startRecord());
    const QByteArray full = writeRecord(fullRecord());
    QTest::newRow("a longer record") << start << fullRecord() << qint64(0) << true;
    QTest::newRow("a shorter record") << full << startRecord() << qint64(0) << true;
    QTest::newRow("a longer record, room for all but 100 bytes")
        << start << fullRecord() << full.size() - 100 << false;
    QTest::newRow("a longer record, room for no more than the older file")
        << start << fullRecord() << qint64(start.size()) << false;
    QTest::newRow("no file yet") << QByteArray() << startRecord() << qint64(0) << false;
    // Where the older file is already past the limit, a write in place that
    // makes it no longer would still stop at the limit, half way through.
    CharacterRecord shorter = fullRecord();
    shorter[F::Name] = u"Another"_s;
    shorter[F::Notes].clear();
    QTest::newRow("a shorter record, the older file already past the limit")
        << full << shorter << qint64(start.size()) << false;
}

void TestRecordFile::inPlaceSaveMakesRoomFirst()
{
    QFETCH(QByteArray, older);
    QFETCH(CharacterRecord, record);
    QFETCH(qint64, limit);
    QFETCH(bool, saved);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    const QString file = path(u"folder/record"_s);
    if (!older.isNull())
        writeFile(file, older);
    const FileState before = stateOf(file);

    {
        const ReadOnlyFolder folder(path(u"folder"_s));
        if (!folder.active())
            QSKIP("the folder cannot be kept from taking new files here");
        std::unique_ptr<FileSizeLimit> sizeLimit;
        if (limit > 0) {
            sizeLimit = std::make_unique<FileSizeLimit>(limit);
            if (!sizeLimit->active())
                QSKIP("the file size limit cannot be set here");
        }
        QCOMPARE(saveRecordFile(file, record), saved ? SaveOutcome::Saved : SaveOutcome::Failed);
    }

    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, saved ? writeRecord(record) : before.bytes);
    QCOMPARE(after.inode, before.inode);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(QDir(path(u"folder"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             older.isNull() ? QStringList() : QStringList{u"record"_s});
}

// The temporary file that takes the older file's place takes its permissions
// too, and its owner and group where the user may give them; a new file gets
// what any new file gets.
void TestRecordFile::replacedFileKeepsItsPermissions_data()
{
    QTest::addColumn<int>("mode");   // the older file's permissions; -1 for no file yet
    QTest::addColumn<uid_t>("owner"); // given to the older file, which needs root
    QTest::addColumn<int>("expected");

    const uid_t me = ::geteuid();
    QTest::newRow("owner only") << 0600 << me << 0600;
    QTest::newRow("group may read") << 0640 << me << 0640;
    QTest::newRow("executable") << 0750 << me << 0750;
    QTest::newRow("someone else's, everyone may write") << 0666 << uid_t(4321) << 0666;
    QTest::newRow("no file yet, under umask 027") << -1 << me << 0640;
}

void TestRecordFile::replacedFileKeepsItsPermissions()
{
    QFETCH(int, mode);
    QFETCH(uid_t, owner);
    QFETCH(int, expected);
    const QString file = path(u"record"_s);
    const QByteArray name = QFile::encodeName(file);
    if (mode >= 0) {
        writeFile(file, "older content\r\n");
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        if (owner != ::geteuid() && ::chown(name.constData(), owner, owner) != 0)
            QSKIP("only root may give a file away");
    }
    const FileState before = stateOf(file);

    const mode_t mask = ::umask(027);
    const SaveOutcome outcome = saveRecordFile(file, fullRecord());
    ::umask(mask);

    QCOMPARE(outcome, SaveOutcome::Saved);
    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, writeRecord(fullRecord()));
    QVERIFY(after.inode != before.inode);
    QCOMPARE(int(after.mode & 07777), expected);
    if (mode >= 0) {
        QCOMPARE(after.owner, before.owner);
        QCOMPARE(after.group, before.group);
    }
}

// A record whose file would pass the bound is not written, and nothing at
// its path changes; one that just reaches it is written.
void TestRecordFile::recordPastTheBoundIsNotWritten_data()
{
    QTest::addColumn<qint64>("size"); // of the record's file
    QTest::addColumn<bool>("older");  // a file stands at the path first

    QTest::newRow("just the bound") << MaxRecordFileSize << true;
    QTest::newRow("one byte more") << MaxRecordFileSize + 1 << true;
    QTest::newRow("one byte more, no file yet") << MaxRecordFileSize + 1 << false;
}

void TestRecordFile::recordPastTheBoundIsNotWritten()
{
    QFETCH(qint64, size);
    QFETCH(bool, older);
    CharacterRecord record = startRecord();
    record[F::Notes] = QString(size - writeRecord(startRecord()).size(), u'x');
    QCOMPARE(writeRecord(record).size(), size);
    const QString file = path(u"record"_s);
    if (older)
        writeFile(file, "older content\r\n");
    const FileState before = stateOf(file);

    const bool fits = size <= MaxRecordFileSize;
    QCOMPARE(saveRecordFile(file, record), fits ? SaveOutcome::Saved : SaveOutcome::TooLarge);
    const FileState after = stateOf(file);
    if (fits) {
        QCOMPARE(after.bytes, writeRecord(record));
    } else {
        QCOMPARE(after.bytes, before.bytes);
        QCOMPARE(after.inode, before.inode);
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             older || fits ? QStringList{u"record"_s} : QStringList());
}

void TestRecordFile::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // written to the file first, unless null
    QTest::addColumn<int>("status");

    const QByteArray valid = writeRecord(fullRecord());
    QTest::newRow("no such file") << u"none"_s << QByteArray() << int(LoadOutcome::CannotOpen);
    QTest::newRow("a directory") << u"."_s << QByteArray() << int(LoadOutcome::CannotOpen);
    QTest::newRow("empty file") << u"empty"_s << QByteArray("") << int(LoadOutcome::Invalid);
    QTest::newRow("not a record") << u"text"_s << QByteArray("Name\r\n") << int(LoadOutcome::Invalid);
    QTest::newRow("ends early") << u"short"_s << valid.first(valid.size() / 2) << int(LoadOutcome::Invalid);
    QTest::newRow("valid") << u"valid"_s << valid << int(LoadOutcome::Loaded);
}

void TestRecordFile::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    if (!bytes.isNull())
        writeFile(path(name), bytes);
    const LoadOutcome load = loadRecordFile(path(name));
    QCOMPARE(int(load.status), status);
    if (load.status != LoadOutcome::Loaded)
        QCOMPARE(load.record, CharacterRecord());
}

// Any file without an extension may be picked. The record ends with the line
// that ends Notes, and what follows it, however large, costs no more memory
// than the one read up to the bound takes.
void TestRecordFile::readingStopsAtTheEndOfTheRecord_data()
{
    QTest::addColumn<QByteArray>("head"); // then a gibibyte of zero bytes
    QTest::addColumn<int>("status");

    QTest::newRow("a record") << writeRecord(fullRecord()) << int(LoadOutcome::Loaded);
    QTest::newRow("a record with lone LF line ends")
        << writeRecord(fullRecord()).replace("\r\n", "\n") << int(LoadOutcome::Loaded);
    QTest::newRow("no record") << QByteArray() << int(LoadOutcome::Invalid);
    QTest::newRow("the record marker, then no line end")
        << QByteArray("\xC8") << int(LoadOutcome::Invalid);
}

void TestRecordFile::readingStopsAtTheEndOfTheRecord()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    const qint64 gibibyte = qint64(1) << 30;
    const QString alone = path(u"alone"_s);
    const QString followed = path(u"followed"_s);
    writeFile(alone, head);
    writeFile(followed, head);
    {
        // Sparse: the zeros take no room on the disk.
        QFile file(followed);
        QVERIFY(file.resize(head.size() + gibibyte));
    }

    LoadOutcome fromAlone;
    LoadOutcome fromFollowed;
    const qint64 aloneGrowth = peakGrowth([&] { fromAlone = loadRecordFile(alone); });
    const qint64 followedGrowth = peakGrowth([&] { fromFollowed = loadRecordFile(followed); });
    if (aloneGrowth < 0 || followedGrowth < 0)
        QSKIP("the peak resident memory cannot be reset and read here");
    qInfo("peak memory growth: %lld kB for the %lld bytes alone, %lld kB with a GiB after them",
          aloneGrowth / 1024, qint64(head.size()), followedGrowth / 1024);

    QCOMPARE(int(fromFollowed.status), status);
    QCOMPARE(fromFollowed.record, fromAlone.record);
    if (status == LoadOutcome::Loaded)
        QCOMPARE(firstDifference(fromFollowed.record, fullRecord()), QString());
    QVERIFY2(followedGrowth <= aloneGrowth + MaxRecordFileSize + 4 * 1024 * 1024,
             qPrintable(u"%1 kB more"_s.arg((followedGrowth - aloneGrowth) / 1024)));
}

// A record is at most MaxRecordFileSize bytes. One that goes on past the
// bound is turned away as no record is, before it holds much more, so no file
// costs more than a little memory to open or to turn away.
void TestRecordFile::recordSizeBound_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("gibibyte"); // a gibibyte of zero bytes, no line end among them, follows
    QTest::addColumn<CharacterRecord>("expected");
    QTest::addColumn<int>("status");

    CharacterRecord largest = fullRecord();
    padToFileSize(largest, F::Notes, MaxRecordFileSize);
    CharacterRecord tooLarge = fullRecord();
    padToFileSize(tooLarge, F::Notes, MaxRecordFileSize + 1);
    const CharacterRecord none;
    QTest::newRow("a record of exactly the bound") << writeRecord(largest) << false << largest << int(LoadOutcome::Loaded);
    QTest::newRow("a record of exactly the bound, then more")
        << writeRecord(largest) << true << largest << int(LoadOutcome::Loaded);
    QTest::newRow("a record one byte past the bound")
        << writeRecord(tooLarge) << false << none << int(LoadOutcome::Invalid);
    QTest::newRow("the marker line, then no line end")
        << markerLine(RecordMarker::Record) + "\r\n" << true << none << int(LoadOutcome::Invalid);
    QTest::newRow("a record cut ahead of the end of Notes, then no line end")
        << writeRecord(fullRecord()).chopped(3) << true << none << int(LoadOutcome::Invalid);
}

void TestRecordFile::recordSizeBound()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, gibibyte);
    QFETCH(CharacterRecord, expected);
    QFETCH(int, status);
    const QString name = path(u"record"_s);
    writeFile(name, head);
    if (gibibyte) {
        // Sparse: the zeros take no room on the disk.
        QFile file(name);
        QVERIFY(file.resize(head.size() + (qint64(1) << 30)));
    }

    LoadOutcome load;
    const qint64 growth = peakGrowth([&] { load = loadRecordFile(name); });
    QCOMPARE(int(load.status), status);
    QCOMPARE(firstDifference(load.record, expected), QString());
    if (growth < 0)
        QSKIP("the peak resident memory cannot be reset and read here");
    qInfo("peak memory growth: %lld kB", growth / 1024);
    QVERIFY2(growth <= 100 * 1000 * 1000, qPrintable(u"%1 kB"_s.arg(growth / 1024)));
}

// A FIFO, a device or a socket is no record file: it is turned away at once,
// without waiting for a writer or reading anything from it.
void TestRecordFile::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("kind"); // of what makeSpecial() makes at the path
    QTest::addColumn<bool>("linked");  // the path is a symbolic link to it

    QTest::newRow("FIFO") << u"fifo"_s << false;
    QTest::newRow("link to a FIFO") << u"fifo"_s << true;
    QTest::newRow("directory") << u"directory"_s << false;
    QTest::newRow("socket") << u"socket"_s << false;
    QTest::newRow("device") << u"device"_s << false;
    QTest::newRow("link to a device") << u"device"_s << true;
}

void TestRecordFile::onlyRegularFilesAreOpened()
{
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    // The system's endless device, as a node may not be made here.
    const QString special = kind == u"device" ? u"/dev/zero"_s : path(u"special"_s);
    if (kind != u"device")
        QCOMPARE(makeSpecial(kind, special), 0);
    const mode_t type = typeAt(special);
    if (type == 0)
        QSKIP("needs /dev/zero");
    QVERIFY(type != S_IFREG);
    const QString name = linked ? path(u"link"_s) : special;
    if (linked)
        QVERIFY(QFile::link(special, name));

    FifoWatchdog watchdog(special);
    const LoadOutcome load = loadRecordFile(name);
    QVERIFY2(!watchdog.stop(), "the reader waited on the FIFO");
    QCOMPARE(load.status, LoadOutcome::CannotOpen);
    QCOMPARE(load.record, CharacterRecord());
    QCOMPARE(typeAt(special), type);
}

// A save never puts a regular file in the place of something else, nor writes
// into a FIFO or a device.
void TestRecordFile::onlyRegularFilesAreReplaced_data()
{
    QTest::addColumn<QString>("kind"); // of what makeSpecial() makes at the path
    QTest::addColumn<bool>("linked");  // the path is a symbolic link to it

    QTest::newRow("FIFO") << u"fifo"_s << false;
    QTest::newRow("link to a FIFO") << u"fifo"_s << true;
    QTest::newRow("socket") << u"socket"_s << false;
    QTest::newRow("device node") << u"device"_s << false;
    QTest::newRow("link to a device node") << u"device"_s << true;
    QTest::newRow("link to itself") << u"loop"_s << false;
}

void TestRecordFile::onlyRegularFilesAreReplaced()
{
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    const QString special = path(u"special"_s);
    const int made = makeSpecial(kind, special);
    if (kind == u"device" && made == EPERM)
        QSKIP("no device node can be made here");
    QCOMPARE(made, 0);
    const mode_t type = typeAt(special);
    const QString name = linked ? path(u"link"_s) : special;
    if (linked)
        QVERIFY(QFile::link(special, name));
    const QStringList entries = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                              | QDir::NoDotAndDotDot);

    FifoWatchdog watchdog(special);
    QCOMPARE(saveRecordFile(name, fullRecord()), SaveOutcome::Failed);
    QVERIFY2(!watchdog.stop(), "the writer waited on the FIFO");
    QCOMPARE(typeAt(special), type);
    if (linked)
        QCOMPARE(typeAt(name), mode_t(S_IFLNK));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             entries);
}

// The link stays as it was, and the file it names gets the record, made when
// there was none; no temporary file is left on either side.
void TestRecordFile::saveWritesThroughSymbolicLinks_data()
{
    QTest::addColumn<QString>("target"); // what the link "link" holds
    QTest::addColumn<QString>("file");   // where the record ends up
    QTest::addColumn<bool>("older");     // the file exists before the save

    QTest::newRow("to a file beside it") << u"real"_s << u"real"_s << true;
    QTest::newRow("to a file in another directory") << u"sub/real"_s << u"sub/real"_s << true;
    QTest::newRow("to a link to a file") << u"sub/inner"_s << u"sub/real"_s << true;
    QTest::newRow("to no file yet") << u"sub/real"_s << u"sub/real"_s << false;
}

void TestRecordFile::saveWritesThroughSymbolicLinks()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFETCH(bool, older);
    QVERIFY(QDir(m_dir->path()).mkdir(u"sub"_s));
    if (older)
        writeFile(path(file), "older content\r\n");
    QVERIFY(QFile::link(u"real"_s, path(u"sub/inner"_s)));
    QVERIFY(QFile::link(target, path(u"link"_s)));
    const auto everything = [this](const QString &directory) {
        return QDir(path(directory)).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QStringList before[2] = {everything(u"."_s), everything(u"sub"_s)};
    if (!older)
        before[file.startsWith(u"sub/") ? 1 : 0] << QFileInfo(file).fileName();

    QCOMPARE(saveRecordFile(path(u"link"_s), fullRecord()), SaveOutcome::Saved);
    QCOMPARE(typeAt(path(u"link"_s)), mode_t(S_IFLNK));
    QCOMPARE(QFile::symLinkTarget(path(u"link"_s)), QDir::cleanPath(path(target)));
    QCOMPARE(typeAt(path(file)), mode_t(S_IFREG));
    QCOMPARE(contents(path(file)), writeRecord(fullRecord()));
    before[0].sort();
    before[1].sort();
    QCOMPARE(everything(u"."_s), before[0]);
    QCOMPARE(everything(u"sub"_s), before[1]);
    QCOMPARE(loadRecordFile(path(u"link"_s)).status, LoadOutcome::Loaded);
}

// Save replaces the file only where the new one is all that the older one
// was; elsewhere it writes the file in place. Either way the file keeps its
// owner, group, mode, ACL, attributes and every name it has.
void TestRecordFile::saveKeepsWhatTheFileWas_data()
{
    QTest::addColumn<uid_t>("folderOwner");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uid_t>("owner"); // of the file; its group is `group`
    QTest::addColumn<gid_t>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<uid_t>("saver"); // in the group 2000 too, when it is not this process's user
    // "acl", "default acl" (the folder's, which the file did not have), "link"
    // (a second name), "mounted" (a file bound over it)
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("saved"); // else the file stays as it was

    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    QTest::newRow("an ACL and a user attribute")
        << me << 0755 << me << myGroup << 0660 << me << u"acl"_s << true << true;
    // The temporary file takes an ACL from the folder's default one.
    QTest::newRow("no ACL, in a folder with a default ACL")
        << me << 0755 << me << myGroup << 0640 << me << u"default acl"_s << true << true;
    QTest::newRow("a second name") << me << 0755 << me << myGroup << 0644 << me << u"link"_s << false << true;
    QTest::newRow("another user of the file's group")
        << uid_t(1001) << 0777 << uid_t(1001) << gid_t(2000) << 0660 << uid_t(1002) << QString() << false << true;
    QTest::newRow("a sticky folder of another user's")
        << uid_t(1001) << 01777 << uid_t(1003) << gid_t(2000) << 0660 << uid_t(1002) << QString() << false << true;
    QTest::newRow("the saver's own file in a sticky folder of another user's")
        << uid_t(1001) << 01777 << uid_t(1002) << gid_t(1002) << 0640 << uid_t(1002) << QString() << true << true;
    QTest::newRow("a file the rename is refused over")
        << me << 0755 << me << myGroup << 0644 << me << u"mounted"_s << false << true;
    // The folder would let the saver rename a new file over it.
    QTest::newRow("the saver's own file, which the saver may not write to, in the saver's folder")
        << uid_t(1002) << 0755 << uid_t(1002) << gid_t(1002) << 0444 << uid_t(1002) << QString() << false << false;
}

void TestRecordFile::saveKeepsWhatTheFileWas()
{
    QFETCH(uid_t, folderOwner);
    QFETCH(int, folderMode);
    QFETCH(uid_t, owner);
    QFETCH(gid_t, group);
    QFETCH(int, mode);
    QFETCH(uid_t, saver);
    QFETCH(QString, extra);
    QFETCH(bool, replaced);
    QFETCH(bool, saved);
    // The kernel's guard against files planted in sticky folders is off: the
    // saver here may write another user's file that the file's mode allows.
    const KernelGuard guard("protected_regular", "0");
    if (!guard.whyNot().isEmpty() && (folderMode & S_ISVTX))
        QSKIP(qPrintable(guard.whyNot()));
    // Other users reach the folder.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    const QString folder = path(u"folder"_s);
    const QString file = path(u"folder/record"_s);
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray name = QFile::encodeName(file);
    writeFile(file, writeRecord(startRecord()));
    if (::chown(folderName.constData(), folderOwner, folderOwner) != 0 || ::chown(name.constData(), owner, group) != 0)
        QSKIP("only root may give a file to another user");
    QCOMPARE(::chmod(folderName.constData(), mode_t(folderMode)), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    QStringList names{u"record"_s};
    Mount mount(file);
    if (extra == u"acl") {
        // User 1003 may read and write, the owning group may not.
        const QByteArray acl = accessAcl({{0x01, 6, ~0u}, {0x02, 6, 1003}, {0x04, 0, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}});
        if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0) != 0
            || ::setxattr(name.constData(), "user.note", "kept", 4, 0) != 0)
            QSKIP(qPrintable(u"this file system takes no ACL or user attribute: "_s + QString::fromLocal8Bit(std::strerror(errno))));
    } else if (extra == u"default acl") {
        // User 1003 may read and write what is made in the folder.
        const QByteArray acl = accessAcl({{0x01, 7, ~0u}, {0x02, 6, 1003}, {0x04, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}});
        if (::setxattr(folderName.constData(), "system.posix_acl_default", acl.constData(), acl.size(), 0) != 0)
            QSKIP(qPrintable(u"this file system takes no default ACL: "_s + QString::fromLocal8Bit(std::strerror(errno))));
    } else if (extra == u"link") {
        QCOMPARE(::link(name.constData(), QFile::encodeName(path(u"folder/other"_s)).constData()), 0);
        names << u"other"_s;
    } else if (extra == u"mounted") {
        writeFile(path(u"mounted"_s), writeRecord(startRecord()));
        if (!mount.bind(path(u"mounted"_s)))
            QSKIP("no file can be mounted here");
    }
    names.sort();
    const FileState before = stateOf(file);
    const QByteArray acl = attribute(file, "system.posix_acl_access");
    const QByteArray note = attribute(file, "user.note");

    SaveOutcome outcome = SaveOutcome::Failed;
    const auto save = [&] { outcome = saveRecordFile(file, fullRecord()); };
    if (saver == ::geteuid())
        save();
    else
        QVERIFY2(runAs(saver, saver, {2000}, save), "cannot save as another user");

    QCOMPARE(outcome, saved ? SaveOutcome::Saved : SaveOutcome::Failed);
    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, saved ? writeRecord(fullRecord()) : before.bytes);
    QCOMPARE(after.inode != before.inode, replaced);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(attribute(file, "system.posix_acl_access"), acl);
    QCOMPARE(attribute(file, "user.note"), note);
    if (extra == u"link")
        QCOMPARE(contents(path(u"folder/other"_s)), after.bytes);
    QCOMPARE(entriesOf(folder), names);
}

// On a file system that cannot reserve room, the part of the record past the
// older file's end is written first: where it does not fit, the file goes
// back to what it was, byte for byte, before its start is touched.
void TestRecordFile::inPlaceSaveWithoutReservingRoom_data()
{
    QTest::addColumn<QByteArray>("older");
    QTest::addColumn<CharacterRecord>("record");
    QTest::addColumn<qint64>("freeBlocks"); // of 1 KiB, before the save
    QTest::addColumn<bool>("takesFiles"); // the folder takes a temporary file
    QTest::addColumn<bool>("saved");

    // 1,200 KiB: its blocks need blocks of the file's block map beside them.
    CharacterRecord large = startRecord();
    padToFileSize(large, F::Notes, 1200 * 1024);
    const QByteArray start = writeRecord(startRecord());
    QTest::newRow("room for the record's blocks, not for the block map")
        << start << large << qint64(1200) << false << false;
    QTest::newRow("room for the record and its block map") << start << large << qint64(1216) << false << true;
    QTest::newRow("a shorter record on a full file system")
        << writeRecord(large) << startRecord() << qint64(0) << false << true;
    // The temporary file runs out of room, and the save ends there: the
    // older file is not written in place, as on a copy-on-write disk that
    // would need as much room again.
    QTest::newRow("a shorter record on a full file system, the folder taking files")
        << writeRecord(large) << startRecord() << qint64(0) << true << false;
}

void TestRecordFile::inPlaceSaveWithoutReservingRoom()
{
    QFETCH(QByteArray, older);
    QFETCH(CharacterRecord, record);
    QFETCH(qint64, freeBlocks);
    QFETCH(bool, takesFiles);
    QFETCH(bool, saved);
    if (::geteuid() != 0)
        QSKIP("mounting a file system needs root");
    QVERIFY(QDir(m_dir->path()).mkdir(u"ext2"_s));
    const QString root = path(u"ext2"_s);
    Mount mount(root);
    if (!mount.ext2(path(u"ext2.img"_s), 4096))
        QSKIP("no ext2 image can be made and mounted here");
    QVERIFY(QDir(root).mkdir(u"folder"_s));
    const QString file = root + u"/folder/record"_s;
    writeFile(file, older);
    QVERIFY(leaveFreeBlocks(root, freeBlocks));
    const FileState before = stateOf(file);

    {
        std::optional<ReadOnlyFolder> folder;
        if (!takesFiles && !folder.emplace(root + u"/folder"_s).active())
            QSKIP("the folder cannot be kept from taking new files here");
        QCOMPARE(saveRecordFile(file, record), saved ? SaveOutcome::Saved : SaveOutcome::Failed);
    }

    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, saved ? writeRecord(record) : before.bytes);
    QCOMPARE(after.inode, before.inode);
    QCOMPARE(entriesOf(root + u"/folder"_s), QStringList{u"record"_s});
}

// In a sticky folder that everyone may write to, with the kernel's guard on,
// a link is followed only where the kernel follows it: another user's link
// to the saver's private file is refused, by Save and Open alike, and the
// file stays byte for byte; the saver's own link is written through, and
// stays a link.
void TestRecordFile::onlyTheKernelFollowsLinks_data()
{
    QTest::addColumn<uid_t>("linkOwner"); // the folder is user 1001's
    QTest::addColumn<uid_t>("saver");
    QTest::addColumn<bool>("fileThere"); // the file the link names exists
    QTest::addColumn<bool>("followed");

    const uid_t me = ::geteuid();
    QTest::newRow("another user's link") << uid_t(1003) << uid_t(1002) << true << false;
    QTest::newRow("another user's link, root saving") << uid_t(1003) << me << true << false;
    QTest::newRow("another user's link to no file yet") << uid_t(1003) << uid_t(1002) << false << false;
    QTest::newRow("the saver's own link") << uid_t(1002) << uid_t(1002) << true << true;
    QTest::newRow("the saver's own link to no file yet") << uid_t(1002) << uid_t(1002) << false << true;
    QTest::newRow("the folder owner's link") << uid_t(1001) << uid_t(1002) << true << true;
}

void TestRecordFile::onlyTheKernelFollowsLinks()
{
    QFETCH(uid_t, linkOwner);
    QFETCH(uid_t, saver);
    QFETCH(bool, fileThere);
    QFETCH(bool, followed);
    const KernelGuard guard("protected_symlinks");
    if (!guard.whyNot().isEmpty())
        QSKIP(qPrintable(guard.whyNot()));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    QVERIFY(QDir(m_dir->path()).mkdir(u"shared"_s));
    QVERIFY(QDir(m_dir->path()).mkdir(u"private"_s));
    const QByteArray shared = QFile::encodeName(path(u"shared"_s));
    const QByteArray secluded = QFile::encodeName(path(u"private"_s));
    const QString file = path(u"private/secret"_s);
    const QString link = path(u"shared/party"_s);
    if (fileThere) {
        writeFile(file, writeRecord(startRecord()));
        if (::chown(QFile::encodeName(file).constData(), saver, saver) != 0)
            QSKIP("only root may give a file to another user");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    }
    QCOMPARE(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    if (::chown(shared.constData(), 1001, 1001) != 0 || ::chown(secluded.constData(), saver, saver) != 0
        || ::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner) != 0)
        QSKIP("only root may give a file to another user");
    QCOMPARE(::chmod(shared.constData(), 01777), 0);
    QCOMPARE(::chmod(secluded.constData(), 0700), 0);
    const FileState before = stateOf(file);

    SaveOutcome saved = SaveOutcome::Failed;
    LoadOutcome::Status loaded = LoadOutcome::CannotOpen;
    const auto work = [&] {
        saved = saveRecordFile(link, fullRecord());
        loaded = loadRecordFile(link).status;
    };
    if (saver == ::geteuid())
        work();
    else
        QVERIFY2(runAs(saver, saver, {}, work), "cannot save as another user");

    QCOMPARE(saved, followed ? SaveOutcome::Saved : SaveOutcome::Failed);
    QCOMPARE(loaded, followed ? LoadOutcome::Loaded : LoadOutcome::CannotOpen);
    QCOMPARE(typeAt(link), mode_t(S_IFLNK));
    QCOMPARE(QFile::symLinkTarget(link), file);
    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, followed ? writeRecord(fullRecord()) : before.bytes);
    if (!followed)
        QCOMPARE(after.inode, before.inode);
    if (fileThere || !followed) {
        QCOMPARE(after.mode, before.mode);
        QCOMPARE(after.owner, before.owner);
    } else {
        QCOMPARE(after.owner, saver);
    }
    QCOMPARE(entriesOf(path(u"shared"_s)), QStringList{u"party"_s});
    QCOMPARE(entriesOf(path(u"private"_s)), fileThere || followed ? QStringList{u"secret"_s} : QStringList());
}

// While another program holds a lock on the file, of either kind, Save
// waits for it and then gives up, leaving the file as it was, whether it
// would replace the file or write it in place (the file has a second name);
// Open does the same where the lock is exclusive, and reads beside a shared
// one. A lock given up while Save waits lets it through.
void TestRecordFile::lockedFileWaitsThenGivesUp_data()
{
    QTest::addColumn<int>("lock"); // LOCK_SH or LOCK_EX
    QTest::addColumn<int>("kind"); // a HeldLock::Kind
    QTest::addColumn<bool>("secondName");
    QTest::addColumn<bool>("opens");

    for (const bool secondName : {false, true}) {
        const char *way = secondName ? "written in place" : "replaced";
        QTest::addRow("flock, shared, %s", way) << LOCK_SH << int(HeldLock::Flock) << secondName << true;
        QTest::addRow("flock, exclusive, %s", way) << LOCK_EX << int(HeldLock::Flock) << secondName << false;
        QTest::addRow("POSIX, shared, %s", way) << LOCK_SH << int(HeldLock::Posix) << secondName << true;
        QTest::addRow("POSIX, exclusive, %s", way) << LOCK_EX << int(HeldLock::Posix) << secondName << false;
    }
}

void TestRecordFile::lockedFileWaitsThenGivesUp()
{
    QFETCH(int, lock);
    QFETCH(int, kind);
    QFETCH(bool, secondName);
    QFETCH(bool, opens);
    const QString file = path(u"record"_s);
    const QByteArray older = writeRecord(startRecord());
    writeFile(file, older);
    if (secondName)
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(path(u"other"_s)).constData()), 0);
    const FileState before = stateOf(file);
    const QStringList entries = entriesOf(m_dir->path());
    const std::chrono::milliseconds wait(300);

    HeldLock held(file, lock, HeldLock::Kind(kind));
    QVERIFY(held.held());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(saveRecordFile(file, fullRecord(), wait), SaveOutcome::Failed);
    QVERIFY2(timer.elapsed() >= wait.count(), "Save gave up without waiting");
    QCOMPARE(stateOf(file).bytes, older);
    QCOMPARE(stateOf(file).inode, before.inode);
    QCOMPARE(entriesOf(m_dir->path()), entries);

    timer.restart();
    const LoadOutcome load = loadRecordFile(file, wait);
    QCOMPARE(load.status, opens ? LoadOutcome::Loaded : LoadOutcome::CannotOpen);
    if (!opens)
        QVERIFY2(timer.elapsed() >= wait.count(), "Open gave up without waiting");

    std::thread releaser([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.release();
    });
    const SaveOutcome outcome = saveRecordFile(file, fullRecord(), std::chrono::minutes(1));
    releaser.join();
    QCOMPARE(outcome, SaveOutcome::Saved);
    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, writeRecord(fullRecord()));
    QCOMPARE(after.inode == before.inode, secondName);
    QCOMPARE(loadRecordFile(file, wait).status, LoadOutcome::Loaded);
}

// A save in place that waits for another program's lock while a third puts
// a new file at the path writes the file that is there once the lock is
// gone, not the one it found: the older one keeps its record under its other
// name.
void TestRecordFile::saveThatWaitedWritesTheFileThereNow_data()
{
    QTest::addColumn<bool>("secondName"); // the new file has one too

    QTest::newRow("the new file written in place") << true;
    QTest::newRow("the new file replaced") << false;
}

void TestRecordFile::saveThatWaitedWritesTheFileThereNow()
{
    QFETCH(bool, secondName);
    const QString file = path(u"record"_s);
    const QByteArray older = writeRecord(startRecord());
    writeFile(file, older);
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(path(u"older"_s)).constData()), 0);
    CharacterRecord between = startRecord();
    between[F::Name] = u"Between"_s;
    writeFile(path(u"new"_s), writeRecord(between));
    if (secondName)
        QCOMPARE(::link(QFile::encodeName(path(u"new"_s)).constData(), QFile::encodeName(path(u"newer"_s)).constData()), 0);
    struct stat found{};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &found), 0);

    auto held = std::make_unique<HeldLock>(file, LOCK_EX);
    QVERIFY(held->held());
    SaveOutcome outcome = SaveOutcome::Failed;
    std::thread saver([&] { outcome = saveRecordFile(file, fullRecord(), std::chrono::minutes(1)); });
    // The save has the older file open once this process holds it twice.
    QTRY_VERIFY_WITH_TIMEOUT(descriptorsOn(found) >= 2, 30000);
    QCOMPARE(::rename(QFile::encodeName(path(u"new"_s)).constData(), QFile::encodeName(file).constData()), 0);
    held.reset();
    saver.join();

    QCOMPARE(outcome, SaveOutcome::Saved);
    QCOMPARE(contents(file), writeRecord(fullRecord()));
    QCOMPARE(contents(path(u"older"_s)), older);
    if (secondName)
        QCOMPARE(contents(path(u"newer"_s)), writeRecord(fullRecord()));
}

// Two windows saving the same file at once, a long record and a short one,
// while a third reads it, each through its own open file description: every
// read gets one whole record, and at the end the file holds the record of
// the save that said it saved last. Both write in place, as the file has a
// second name; or one writes through a link, in place, while the other
// replaces the file.
void TestRecordFile::savesAndReadsAtOnceStayWhole_data()
{
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("both in place") << false;
    QTest::newRow("one through a link, one replacing the file") << true;
}

void TestRecordFile::savesAndReadsAtOnceStayWhole()
{
    QFETCH(bool, throughLink);
    const QString file = path(u"record"_s);
    CharacterRecord large = fullRecord();
    padToFileSize(large, F::Notes, 1600 * 1024);
    const CharacterRecord small = fullRecord();
    writeFile(file, writeRecord(small));
    if (throughLink)
        QVERIFY(QFile::link(u"record"_s, path(u"link"_s)));
    else
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(path(u"other"_s)).constData()), 0);

    std::atomic<bool> saving = true;
    std::atomic<int> saves = 0;
    std::atomic<int> failedSaves = 0;
    std::atomic<int> reads = 0;
    std::atomic<int> neither = 0;
    std::mutex reported;
    const CharacterRecord *savedLast = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const auto save = [&](const QString &name, const CharacterRecord &record) {
        for (int round = 0; round < 300 && std::chrono::steady_clock::now() < deadline; ++round) {
            if (saveRecordFile(name, record) == SaveOutcome::Saved) {
                const std::lock_guard lock(reported);
                savedLast = &record;
            } else {
                ++failedSaves;
            }
            ++saves;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    std::thread reader([&] {
        while (saving) {
            const LoadOutcome load = loadRecordFile(file);
            ++reads;
            if (load.status != LoadOutcome::Loaded || (load.record != large && load.record != small))
                ++neither;
        }
    });
    std::thread longSaver(save, throughLink ? path(u"link"_s) : file, std::cref(large));
    std::thread shortSaver(save, file, std::cref(small));
    longSaver.join();
    shortSaver.join();
    saving = false;
    reader.join();

    qInfo("%d saves, %d reads", saves.load(), reads.load());
    QCOMPARE(failedSaves.load(), 0);
    QCOMPARE(neither.load(), 0);
    QVERIFY(savedLast);
    QCOMPARE(contents(file), writeRecord(*savedLast));
    if (throughLink)
        QCOMPARE(typeAt(path(u"link"_s)), mode_t(S_IFLNK));
}

// In a sticky folder that everyone may write to, with the kernel's guard on,
// Save writes a file there only where the kernel lets a program that creates
// files write it: not one that another user planted, whoever saves, root
// included; the saver's own file and the folder owner's are written.
void TestRecordFile::plantedFileIsNotWritten_data()
{
    QTest::addColumn<uid_t>("owner"); // of the file, mode 0666; the folder is user 1001's
    QTest::addColumn<uid_t>("saver");
    QTest::addColumn<bool>("saved");

    QTest::newRow("another user's file") << uid_t(1003) << uid_t(1002) << false;
    QTest::newRow("another user's file, root saving") << uid_t(1003) << ::geteuid() << false;
    QTest::newRow("the saver's own file") << uid_t(1002) << uid_t(1002) << true;
    QTest::newRow("the folder owner's file") << uid_t(1001) << uid_t(1002) << true;
}

void TestRecordFile::plantedFileIsNotWritten()
{
    QFETCH(uid_t, owner);
    QFETCH(uid_t, saver);
    QFETCH(bool, saved);
    const KernelGuard guard("protected_regular");
    if (!guard.whyNot().isEmpty())
        QSKIP(qPrintable(guard.whyNot()));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    QVERIFY(QDir(m_dir->path()).mkdir(u"shared"_s));
    const QByteArray shared = QFile::encodeName(path(u"shared"_s));
    const QString file = path(u"shared/party"_s);
    const QByteArray name = QFile::encodeName(file);
    writeFile(file, writeRecord(startRecord()));
    if (::chown(shared.constData(), 1001, 1001) != 0 || ::chown(name.constData(), owner, owner) != 0)
        QSKIP("only root may give a file to another user");
    QCOMPARE(::chmod(name.constData(), 0666), 0);
    QCOMPARE(::chmod(shared.constData(), 01777), 0);
    const FileState before = stateOf(file);

    SaveOutcome outcome = SaveOutcome::Failed;
    const auto save = [&] { outcome = saveRecordFile(file, fullRecord()); };
    if (saver == ::geteuid())
        save();
    else
        QVERIFY2(runAs(saver, saver, {}, save), "cannot save as another user");

    QCOMPARE(outcome, saved ? SaveOutcome::Saved : SaveOutcome::Failed);
    const FileState after = stateOf(file);
    QCOMPARE(after.bytes, saved ? writeRecord(fullRecord()) : before.bytes);
    if (!saved)
        QCOMPARE(after.inode, before.inode);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(entriesOf(path(u"shared"_s)), QStringList{u"party"_s});
}

// On a full disk that copies on write, overwriting a file takes as much room
// as writing it anew: each save writes the whole new record or says it did
// not save and leaves the older one byte for byte, directly, through a link,
// to a file with a second name, or to one whose blocks a copy shares; a save
// through a link to no file yet that fails leaves no file. With room, each
// is written.
void TestRecordFile::fullCopyOnWriteDiskKeepsTheOlderRecord_data()
{
    QTest::addColumn<QString>("type"); // of the file system
    QTest::addColumn<qint64>("size");  // of the older and the new record's file
    // "directly", "through a link", "a second name", "a link to no file
    // yet", "a second name, its blocks shared with a copy"
    QTest::addColumn<QString>("how");
    QTest::addColumn<qint64>("room"); // left free before the save, about
    QTest::addColumn<bool>("full");   // else the new record must be written

    const qint64 kib = 1024;
    const QStringList ways = {u"directly"_s, u"through a link"_s, u"a second name"_s, u"a link to no file yet"_s};
    for (const qint64 size : {64 * kib, 1024 * kib}) {
        for (const QString &how : ways) {
            QTest::addRow("btrfs, %lld KiB, %s, full", size / kib, qPrintable(how))
                << u"btrfs"_s << size << how << 32 * kib << true;
        }
    }
    for (const QString &how : ways) {
        QTest::addRow("btrfs, 1024 KiB, %s, room", qPrintable(how))
            << u"btrfs"_s << 1024 * kib << how << 1088 * kib << false;
    }
    // xfs sets more aside for its own bookkeeping while it reserves.
    const QString shared = u"a second name, its blocks shared with a copy"_s;
    QTest::newRow("xfs, 1024 KiB, a second name, blocks shared, full")
        << u"xfs"_s << 1024 * kib << shared << 32 * kib << true;
    QTest::newRow("xfs, 1024 KiB, a second name, blocks shared, room")
        << u"xfs"_s << 1024 * kib << shared << 5120 * kib << false;
}

void TestRecordFile::fullCopyOnWriteDiskKeepsTheOlderRecord()
{
    QFETCH(QString, type);
    QFETCH(qint64, size);
    QFETCH(QString, how);
    QFETCH(qint64, room);
    QFETCH(bool, full);
    if (::geteuid() != 0)
        QSKIP("mounting a file system needs root");
    QVERIFY(QDir(m_dir->path()).mkdir(u"disk"_s));
    const QString root = path(u"disk"_s);
    Mount mount(root);
    // xfs takes no less than 300 MiB.
    if (!mount.format(path(u"disk.img"_s), type, type == u"xfs" ? 320 * 1024 : 256 * 1024, {u"-q"_s, u"-f"_s}))
        QSKIP(qPrintable(u"no %1 image can be made and mounted here"_s.arg(type)));

    CharacterRecord older = startRecord();
    older[F::Name] = u"Older"_s;
    padToFileSize(older, F::Notes, size);
    CharacterRecord newer = fullRecord();
    padToFileSize(newer, F::Notes, size);
    const QString file = root + u"/record"_s;
    const bool linked = how.contains(u"link"_s);
    const bool fileThere = how != u"a link to no file yet";
    if (fileThere)
        writeFile(file, writeRecord(older));
    if (how.startsWith(u"a second name"_s))
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(root + u"/other"_s).constData()), 0);
    if (how.contains(u"shared with a copy"_s))
        QVERIFY2(cloneFile(file, root + u"/copy"_s), "the file system cannot share blocks between files");
    if (linked)
        QVERIFY(QFile::link(u"record"_s, root + u"/link"_s));
    QVERIFY(fillLeaving(root, room));
    if (full)
        QVERIFY(freeBytes(root) < size);
    qInfo("%lld KiB free before the save", freeBytes(root) / 1024);
    const FileState before = stateOf(file);
    QStringList entries = entriesOf(root);

    const SaveOutcome outcome = saveRecordFile(linked ? root + u"/link"_s : file, newer);
    if (!full)
        QCOMPARE(outcome, SaveOutcome::Saved);
    const bool saved = outcome == SaveOutcome::Saved;
    if (!saved)
        QCOMPARE(outcome, SaveOutcome::Failed);
    const FileState after = stateOf(file);
    if (saved)
        QCOMPARE(after.bytes, writeRecord(newer));
    else if (fileThere)
        QCOMPARE(after.bytes, before.bytes);
    else
        QCOMPARE(typeAt(file), mode_t(0));
    if (how.startsWith(u"a second name"_s))
        QCOMPARE(contents(root + u"/other"_s), after.bytes);
    if (how.contains(u"shared with a copy"_s))
        QCOMPARE(contents(root + u"/copy"_s), writeRecord(older));
    if (linked)
        QCOMPARE(typeAt(root + u"/link"_s), mode_t(S_IFLNK));
    if (saved && !fileThere) {
        entries << u"record"_s;
        entries.sort();
    }
    QCOMPARE(entriesOf(root), entries);
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_record_file.moc"
