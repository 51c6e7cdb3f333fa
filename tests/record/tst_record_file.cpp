#include "record/RecordFile.h"
#include "record/RecordReader.h"
#include "record/RecordSamples.h"
#include "record/RecordWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace RecordSamples;
using F = CharacterRecord;

namespace {

// A device that takes at most `limit` bytes in all, then fails the way a full
// disk does: a short write, then none at all.
class FailingBuffer : public QBuffer
{
public:
    explicit FailingBuffer(qint64 limit) : m_limit(limit) {}

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 room = m_limit - pos();
        if (room <= 0)
            return -1;
        return QBuffer::writeData(data, qMin(size, room));
    }

private:
    qint64 m_limit;
};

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
    void deviceThatFails_data();
    void deviceThatFails();
    void loadFailures_data();
    void loadFailures();
    void endlessFileThatIsNoRecord();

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

void TestRecordFile::deviceThatFails_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("outcome");

    const qint64 size = writeRecord(fullRecord()).size();
    QTest::newRow("takes nothing") << qint64(0) << int(SaveOutcome::Failed);
    QTest::newRow("takes one byte") << qint64(1) << int(SaveOutcome::Failed);
    QTest::newRow("takes all but the last byte") << size - 1 << int(SaveOutcome::Failed);
    QTest::newRow("takes it all") << size << int(SaveOutcome::Saved);
}

void TestRecordFile::deviceThatFails()
{
    QFETCH(qint64, limit);
    QFETCH(int, outcome);
    FailingBuffer device(limit);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QCOMPARE(int(writeRecordTo(device, fullRecord())), outcome);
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

// Any file without an extension may be picked; one that is no record is
// turned away on its first line, before the rest of it is read.
void TestRecordFile::endlessFileThatIsNoRecord()
{
    if (!QFile::exists(u"/dev/zero"_s))
        QSKIP("needs /dev/zero");
    const LoadOutcome load = loadRecordFile(u"/dev/zero"_s);
    QCOMPARE(load.status, LoadOutcome::Invalid);
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_record_file.moc"
