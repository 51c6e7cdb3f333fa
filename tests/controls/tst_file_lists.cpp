/*
 * Tests three directory controls against a temporary directory that is made the working directory
 * before each test, because every list starts there. FileList should offer only readable regular
 * files whose names have no dot. DirList should show the ancestors of its path, then its
 * subdirectories, and open an entry at once. DriveList should keep a directory for each volume,
 * updated from a DirList it follows. All tests share one temporary directory, so cleanup empties
 * it and recreates it.
 */
#include "controls/DirList.h"
#include "controls/DriveList.h"
#include "controls/FileList.h"
#include "record/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// A QVERIFY failure here returns only from this helper, but QTest still records the failure
// against the running test.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Collects every row's path in row order, so one comparison covers both the ancestors and the
// subdirectories.
QStringList entryPaths(const DirList &dirs)
{
    QStringList paths;
    for (int i = 0; i < dirs.count(); ++i)
        paths << dirs.entryPath(i);
    return paths;
}

// Every ancestor of path from the root down, path itself last.
QStringList ancestorsOf(const QString &path)
{
    QStringList paths{QStringLiteral("/")};
    QString walked;
    // Each pass appends one component and adds the whole prefix; for example, "/tmp/x" gives "/",
    // "/tmp", "/tmp/x".
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts))
        paths << (walked += u'/' + part);
    return paths;
}
} // namespace

class TestFileLists : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Resolves any links in the temporary path, so it compares equal to the paths the controls
        // report.
        m_root = QDir::cleanPath(QDir(m_dir.path()).canonicalPath());
        QVERIFY(QDir::setCurrent(m_root));
    }
    void cleanup()
    {
        // Leaves the directory before it is removed, and recreates it so the same m_dir is still
        // valid for the next init.
        QDir::setCurrent(QDir::rootPath());
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
    }

    void fileListOffersNamesWithoutExtension()
    {
        touch(m_root + "/keltab");
        touch(m_root + "/Zed");
        touch(m_root + "/alpha");
        touch(m_root + "/notes.txt");
        touch(m_root + "/trailing.");
        touch(m_root + "/.hidden");
        QVERIFY(QDir(m_root).mkdir("subdir"));
        QVERIFY(QDir(m_root).mkdir("sub.dir"));
        QVERIFY(QFile::link(m_root + "/missing", m_root + "/dangling"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_root + "/pipe").constData(), 0600), 0);

        FileList files;
        QCOMPARE(files.path(), m_root);
        // Dotted names, hidden files, directories, the dangling link and the FIFO are all dropped;
        // the rest are sorted without regard to case.
        QCOMPARE(files.fileNames(), (QStringList{"alpha", "keltab", "Zed"}));
        // A new list starts with no file chosen.
        QCOMPARE(files.fileName(), QString());
    }

    // Only what Open can read is offered: a regular file, at the end of any
    // chain of links; and only directories to go into.
    void listsFollowLinksToWhatTheyName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("directory");
        QTest::newRow("link to a regular file") << "file" << true << false;
        QTest::newRow("link to a link to a regular file") << "linked file" << true << false;
        QTest::newRow("link to a directory") << "directory" << false << true;
        QTest::newRow("link to a FIFO") << "fifo" << false << false;
        QTest::newRow("link to a socket") << "socket" << false << false;
        QTest::newRow("link to a device") << "device" << false << false;
        QTest::newRow("dangling link") << "missing" << false << false;
        QTest::newRow("link to a loop") << "loop" << false << false;
    }
    void listsFollowLinksToWhatTheyName()
    {
        QFETCH(QString, kind);
        QFETCH(bool, file);
        QFETCH(bool, directory);
        // The target lies outside the lists' directory, so only the link is seen.
        QVERIFY(QDir(m_root).mkdir("shown"));
        const QString shown = m_root + "/shown";
        const QString link = shown + "/entry";
        // The device case links to an existing device rather than making one.
        const QString target = kind == u"device" ? QStringLiteral("/dev/null") : m_root + "/target";
        if (kind == u"file") {
            touch(target);
        } else if (kind == u"linked file") {
            touch(m_root + "/file");
            QVERIFY(QFile::link(m_root + "/file", target));
        } else if (kind != u"missing" && kind != u"device") {
            // The remaining kinds are made by makeSpecial, which must return 0; "missing" gets no
            // target at all, so its link dangles.
            QCOMPARE(makeSpecial(kind, target), 0);
        }
        QVERIFY(QFile::link(target, link));
        // The entry must itself be a link, so the lists are judged on following it.
        QCOMPARE(typeAt(link), mode_t(S_IFLNK));

        FileList files;
        files.setPath(shown);
        QCOMPARE(files.fileNames(), file ? QStringList{"entry"} : QStringList{});
        DirList dirs;
        dirs.setPath(shown);
        // A linked directory is listed under the link's own path, after the ancestors.
        QCOMPARE(entryPaths(dirs), ancestorsOf(shown) + (directory ? QStringList{link} : QStringList{}));
    }

    void fileListChoosesAndForgets()
    {
        QVERIFY(QDir(m_root).mkdir("other"));
        touch(m_root + "/one");
        touch(m_root + "/two");
        touch(m_root + "/other/one");

        FileList files;
        files.resize(240, 300);
        // The widget must be shown and exposed for visualItemRect and the mouse click to hit real
        // positions.
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        files.setFileName("two");
        QCOMPARE(files.fileName(), QString("two"));

        // A click on an entry chooses it.
        const QRect first = files.visualItemRect(files.item(0));
        // Row 0 is "one", because names are sorted.
        QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(files.fileName(), QString("one"));

        // Another directory starts with no file chosen, even one of the same name.
        files.setPath(m_root + "/other");
        QCOMPARE(files.fileNames(), QStringList{"one"});
        QCOMPARE(files.fileName(), QString());
    }

    void refreshKeepsChoiceAndReadsAfresh()
    {
        touch(m_root + "/kept");
        touch(m_root + "/gone");
        FileList files;
        files.setFileName("kept");

        touch(m_root + "/added");
        QVERIFY(QFile::remove(m_root + "/gone"));
        // The list is read again from disk, and the chosen name survives while its file still
        // exists.
        files.refresh();
        QCOMPARE(files.fileNames(), (QStringList{"added", "kept"}));
        QCOMPARE(files.fileName(), QString("kept"));

        QVERIFY(QFile::remove(m_root + "/kept"));
        files.refresh();
        QCOMPARE(files.fileNames(), QStringList{"added"});
        // Once its file is gone, the choice is cleared.
        QCOMPARE(files.fileName(), QString());
    }

    void dirListShowsAncestorsThenSubdirectories()
    {
        QVERIFY(QDir(m_root).mkpath("b/inner"));
        QVERIFY(QDir(m_root).mkdir("a"));
        QVERIFY(QDir(m_root).mkdir("C"));
        touch(m_root + "/file");

        DirList dirs;
        QCOMPARE(dirs.path(), m_root);
        const QStringList ancestors = ancestorsOf(m_root);
        const QStringList subdirectories{m_root + "/a", m_root + "/b", m_root + "/C"};
        QCOMPARE(entryPaths(dirs), ancestors + subdirectories);
        // The directory itself is the last ancestor row, and it is also the selected row.
        QCOMPARE(dirs.currentDirectoryIndex(), ancestors.size() - 1);
        QCOMPARE(dirs.currentRow(), dirs.currentDirectoryIndex());
        // Subdirectory rows show bare names in case-insensitive order; "b/inner" is not listed,
        // because only direct children appear.
        QCOMPARE(dirs.item(dirs.count() - 1)->text(), QString("C"));
    }

    void dirListAtTheRoot()
    {
        DirList dirs;
        dirs.setPath("/");
        QCOMPARE(dirs.path(), QString("/"));
        QCOMPARE(dirs.entryPath(0), QString("/"));
        QCOMPARE(dirs.currentDirectoryIndex(), 0);
        const QStringList paths = entryPaths(dirs);
        for (const QString &path : paths.mid(1))
            QVERIFY2(path.startsWith(u'/') && !path.startsWith("//"), qPrintable(path));
        // section(0, 1) takes the first component, so "/tmp/abc" gives "/tmp", which must be among
        // the root's subdirectories.
        QVERIFY(paths.contains(QDir::cleanPath(m_root.section(u'/', 0, 1))));
    }

    void openingAnEntryChangesThePathAtOnce_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void openingAnEntryChangesThePathAtOnce()
    {
        QFETCH(bool, byKeyboard);
        QVERIFY(QDir(m_root).mkdir("sub"));
        DirList dirs;
        dirs.resize(240, 300);
        dirs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dirs));
        QSignalSpy changes(&dirs, &DirList::pathChanged);

        // "sub" is the only subdirectory, so it is the last row.
        const int sub = dirs.count() - 1;
        QCOMPARE(dirs.entryPath(sub), m_root + "/sub");
        if (byKeyboard) {
            dirs.setCurrentRow(sub);
            QTest::keyClick(&dirs, Qt::Key_Return);
        } else {
            const QPoint at = dirs.visualItemRect(dirs.item(sub)).center();
            // A double-click comes after the first click's press and release.
            QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, at);
            // A single click only selects; it must not open the entry.
            QCOMPARE(dirs.path(), m_root);
            QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(dirs.path(), m_root + "/sub");
        QCOMPARE(changes.size(), 1);

        // An ancestor entry moves up again.
        const int parent = dirs.currentDirectoryIndex() - 1;
        dirs.setCurrentRow(parent);
        // Key_Enter opens the entry as well as Key_Return does.
        QTest::keyClick(&dirs, Qt::Key_Enter);
        QCOMPARE(dirs.path(), m_root);
        QCOMPARE(changes.size(), 2);
    }

    void settingThePathRaisesChangeOnlyWhenItDiffers()
    {
        QVERIFY(QDir(m_root).mkdir("sub"));
        DirList dirs;
        QSignalSpy changes(&dirs, &DirList::pathChanged);
        // A trailing slash names the same path, so no signal is raised.
        dirs.setPath(m_root + "/");
        QCOMPARE(changes.size(), 0);
        // The ".." step and the doubled slash are cleaned away, leaving one real change.
        dirs.setPath(m_root + "/sub/..//sub");
        QCOMPARE(dirs.path(), m_root + "/sub");
        QCOMPARE(changes.size(), 1);
    }

    void driveListStartsAtTheWorkingVolume()
    {
        DriveList drives;
        QVERIFY(!drives.drives().isEmpty());
        QCOMPARE(drives.drive(), drives.volumeOf(m_root));
        QCOMPARE(drives.driveDirectory(), m_root);
    }

    // The working directory's volume always gives the working directory; any
    // other gives the directory last shown on it, at first its root.
    void driveDirectoryFollowsWhatWasShown()
    {
        const QString volume = m_root + "/vol";
        QVERIFY(QDir(volume).mkpath("deep/deeper"));
        // Going through "vol/../" leaves m_root as the working directory, on the "/" volume.
        QVERIFY(QDir::setCurrent(m_root + "/vol/../"));
        DriveList drives;
        QSignalSpy driveChanges(&drives, &DriveList::driveChanged);
        // The "vol" directory stands in for a volume; "volume/" is a duplicate of "volume" and is
        // dropped.
        drives.setVolumes({"/", volume, volume + "/"});
        QCOMPARE(drives.drives(), (QStringList{"/", volume}));
        QCOMPARE(driveChanges.size(), 0);
        DirList dirs;
        // The DriveList learns each path shown in dirs, so it can remember one directory per
        // volume.
        drives.followDirectories(&dirs);
        QCOMPARE(drives.drive(), QString("/"));
        QCOMPARE(drives.volumeOf(volume + "/deep"), volume);
        // Matching works on whole components: ".../volume" is not inside ".../vol", so it falls
        // under "/".
        QCOMPARE(drives.volumeOf(m_root + "/volume"), QString("/"));

        drives.setDrive(volume);
        QCOMPARE(driveChanges.size(), 1);
        QCOMPARE(drives.driveDirectory(), volume);

        dirs.setPath(volume + "/deep/deeper");
        // The last path shown on the volume is "deep", and that is the one remembered.
        dirs.setPath(volume + "/deep");
        // Moving about the working volume leaves its directory the working one.
        dirs.setPath("/");
        drives.setDrive("/");
        QCOMPARE(driveChanges.size(), 2);
        // The working volume still gives m_root, even after "/" itself was shown.
        QCOMPARE(drives.driveDirectory(), m_root);

        drives.setDrive(volume);
        QCOMPARE(drives.driveDirectory(), volume + "/deep");
    }

private:
    // A single object serves every test function, which is why cleanup resets the directory's
    // contents instead of replacing it.
    QTemporaryDir m_dir;
    QString m_root;
};

// QTEST_MAIN builds the QApplication that the widget tests need.
QTEST_MAIN(TestFileLists)
#include "tst_file_lists.moc"
