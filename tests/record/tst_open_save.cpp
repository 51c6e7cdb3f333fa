/*
 * Drives the program's window through its Open and Save controls with simulated clicks, then
 * checks the files on disk, the path label, RecordPath and what FakeDialogs recorded as prompts,
 * offered names, messages and beeps. init() makes a fresh temporary directory the working
 * directory for each test, so relative names land there. Window wraps a Form1, switches it on, and
 * gives open, save, show and shown helpers; fullRecord fills every field and row. makeSpecial,
 * FifoWatchdog, HeldLock and KernelGuard set up the failing cases: FIFOs, directories, removed
 * folders, locks and links the kernel will not follow.
 */
#include "controls/ClickLabel.h"
#include "controls/DirList.h"
#include "controls/DriveList.h"
#include "controls/FileList.h"
#include "controls/Frame.h"
#include "controls/ListBox.h"
#include "controls/TextBoxes.h"
#include "record/RecordCommands.h"
#include "record/RecordFile.h"
#include "record/RecordFormat.h"
#include "record/RecordWriter.h"
#include "record/HeldLock.h"
#include "record/KernelGuard.h"
#include "record/SpecialFiles.h"
#include "tables/RecordTableEditor.h"
#include "tables/TableDescription.h"
#include "shell/Form1.h"
#include "support/FakeDialogs.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <memory>

namespace {
// In the same order as Window::editors, so one index t names both a table's description and its
// editor.
const TableDescription *const Tables[3] = {&ContactsTable, &LifeStylesTable, &VehiclesTable};

// The program's window, switched on.
class Window
{
public:
    // Built in the working directory; drives, when given, stand for the
    // machine's volumes in the drive list.
    explicit Window(const QStringList &drives = {}) : form(dialogs)
    {
        // QVERIFY in a constructor only returns from it, so a failure leaves the Window partly
        // built; the test is still marked failed.
        commands = form.findChild<RecordCommands *>();
        // The editors are made in the order Contacts, LifeStyles, Vehicles.
        const auto made = form.findChildren<RecordTableEditor *>(Qt::FindDirectChildrenOnly);
        QVERIFY(commands && made.size() == 3);
        std::copy(made.begin(), made.end(), editors.begin());
        if (!drives.isEmpty())
            control<DriveList>("Drive1")->setVolumes(drives);

        // Image1 is clicked as a press and a release at its centre; Label1 and Label3 are visible
        // only afterwards, which the check below requires.
        form.show();
        QWidget *power = control("Image1");
        QTest::mousePress(power, Qt::LeftButton, {}, power->rect().center());
        QTest::mouseRelease(power, Qt::LeftButton, {}, power->rect().center());
        QVERIFY(control("Label1")->isVisible() && control("Label3")->isVisible());
    }

    template<typename T = QWidget>
    T *control(const char *name) const
    {
        return form.control<T>(name);
    }

    void click(const char *name) const
    {
        QWidget *target = control(name);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    void clickFile(const QString &name) const
    {
        // The name must match exactly one entry; scrolling first keeps the item's rectangle inside
        // the viewport so the click lands on it.
        auto *files = control<FileList>("File1");
        const auto found = files->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        files->scrollToItem(found.first());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(found.first()).center());
    }
    // Label1, the file, then the panel's Open button.
    void open(const QString &name) const
    {
        click("Label1");
        clickFile(name);
        click("Command21");
    }
    void save(const QString &answer = QString())
    {
        // A null answer queues nothing, which the "cancelled" rows rely on to stand for a
        // cancelled question; an empty string is queued as nothing typed.
        if (!answer.isNull())
            dialogs.answers.enqueue(answer);
        click("Label2");
    }

    QString label() const { return control<QLabel>("Label3")->text(); }
    bool panelShown() const { return control("OpenFile")->isVisible(); }

    // Fills every field box and the three editors; shown() reads them back in the same order, so
    // shown() after show(record) equals record.
    void show(const CharacterRecord &record)
    {
        for (int field = 0; field < CharacterRecord::FieldCount; ++field)
            setBoxText(control(fieldBoxName(CharacterRecord::Field(field))), record.fields[field]);
        editors[0]->loadAll(record.contacts);
        editors[1]->loadAll(record.lifestyles);
        editors[2]->loadAll(record.vehicles);
    }
    CharacterRecord shown() const
    {
        CharacterRecord record;
        for (int field = 0; field < CharacterRecord::FieldCount; ++field)
            record.fields[field] = boxText(control(fieldBoxName(CharacterRecord::Field(field))));
        record.contacts = editors[0]->rows();
        record.lifestyles = editors[1]->rows();
        record.vehicles = editors[2]->rows();
        return record;
    }

    // Declared before form: members are built in declaration order and form's constructor takes
    // dialogs.
    FakeDialogs dialogs;
    Form1 form;
    std::array<RecordTableEditor *, 3> editors{};
    RecordCommands *commands = nullptr;
};

// Builds a record whose every field and table cell carries the tag, so records made with different
// tags differ everywhere. Multi-line fields other than Cyber get three lines; Cyber gets one, the
// form cyberComesBack always accepts. For tag "before", table 0, row 4, column 0 holds "before
// 0/4/0"; the last column holds two lines of notes.
CharacterRecord fullRecord(const QString &tag)
{
    CharacterRecord record;
    for (int field = 0; field < CharacterRecord::FieldCount; ++field) {
        const auto f = CharacterRecord::Field(field);
        record.fields[field] = isMultiLineField(f) && f != CharacterRecord::Cyber
                                   ? QStringLiteral("%1 %2\n\nsecond é line\n").arg(tag).arg(field)
                                   : QStringLiteral("%1 %2 Ärger").arg(tag).arg(field);
    }
    RecordTable *tables[] = {&record.contacts, &record.lifestyles, &record.vehicles};
    for (int t = 0; t < 3; ++t) {
        for (int row = 1; row <= RecordTable::RowCount; ++row) {
            const int last = tables[t]->columnCount() - 1;
            for (int column = 0; column < last; ++column)
                tables[t]->setCell(row, column, QStringLiteral("%1 %2/%3/%4").arg(tag).arg(t).arg(row).arg(column));
            tables[t]->setCell(row, last, QStringLiteral("%1 notes %2\nline two").arg(tag).arg(row));
        }
    }
    return record;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Empty when the file cannot be opened, so a missing file compares equal to QByteArray().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here returns only from this helper; the calling test goes on, already marked
    // failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestOpenSave : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A new directory for each test, so files from one test never show in another's lists.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // canonicalPath resolves links in the temporary path, so m_root matches the paths the
        // lists and RecordPath report.
        m_root = QDir(m_dir->path()).canonicalPath();
        QVERIFY(QDir::setCurrent(m_root));
    }
    void cleanup()
    {
        // Moves the working directory out before the temporary directory is deleted.
        QDir::setCurrent(QDir::rootPath());
        m_dir.reset();
    }

    void controlsStandAsLaidOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hiddenAtStart");
        // The top-row labels and the OpenFile frame sit on the form and start hidden; the controls
        // inside the frame are not hidden themselves, so they show with it.
        QTest::newRow("Label1") << "Label1" << "" << QRect(33, 28, 42, 14) << "Open" << true;
        QTest::newRow("Label2") << "Label2" << "" << QRect(75, 28, 45, 15) << "Save" << true;
        QTest::newRow("Label3") << "Label3" << "" << QRect(125, 29, 167, 12) << "-" << true;
        QTest::newRow("OpenFile") << "OpenFile" << "" << QRect(32, 47, 260, 277)
                                  << "Open a character record" << true;
        QTest::newRow("Dir1") << "Dir1" << "OpenFile" << QRect(9, 16, 243, 92) << "" << false;
        QTest::newRow("File1") << "File1" << "OpenFile" << QRect(8, 110, 244, 134) << "" << false;
        QTest::newRow("Drive1") << "Drive1" << "OpenFile" << QRect(9, 248, 108, 21) << "" << false;
        QTest::newRow("Command21") << "Command21" << "OpenFile" << QRect(120, 249, 61, 21) << "Open" << false;
        QTest::newRow("Command22") << "Command22" << "OpenFile" << QRect(184, 249, 69, 21) << "Cancel" << false;
    }
    void controlsStandAsLaidOut()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, hiddenAtStart);

        FakeDialogs dialogs;
        Form1 form(dialogs);
        auto *control = form.findChild<QWidget *>(name);
        QVERIFY(control);
        // An empty parent in the data stands for the form itself.
        QCOMPARE(control->parentWidget()->objectName(), parent.isEmpty() ? QString("Form1") : parent);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->isHidden(), hiddenAtStart);
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::black));
            QVERIFY(label->autoFillBackground());
        } else if (auto *button = qobject_cast<QPushButton *>(control)) {
            QCOMPARE(button->text(), caption);
        } else if (auto *frame = qobject_cast<Frame *>(control)) {
            QCOMPARE(frame->caption(), caption);
        }
    }

    void topRowLabelsOpenAndSaveAreClickable()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        QVERIFY(qobject_cast<ClickLabel *>(form.findChild<QWidget *>("Label1")));
        QVERIFY(qobject_cast<ClickLabel *>(form.findChild<QWidget *>("Label2")));
        // Label3 only shows the path; only Label1 and Label2 take clicks.
        QVERIFY(!qobject_cast<ClickLabel *>(form.findChild<QWidget *>("Label3")));
    }

    void listsStartAtTheWorkingDirectory()
    {
        // One file, so the list must show exactly it.
        writeFile(m_root + "/record", "x");
        Window window;
        QCOMPARE(window.control<DirList>("Dir1")->path(), m_root);
        QCOMPARE(window.control<FileList>("File1")->path(), m_root);
        QCOMPARE(window.control<FileList>("File1")->fileNames(), QStringList{"record"});
        auto *drives = window.control<DriveList>("Drive1");
        // The drive list starts on the volume that holds the working directory.
        QCOMPARE(drives->drive(), drives->volumeOf(m_root));
    }

    void firstSaveAsksThenLaterSavesDoNot()
    {
        Window window;
        CharacterRecord record;
        record[CharacterRecord::Name] = "Jake";
        window.show(record);

        window.save("rec");
        QCOMPARE(window.dialogs.prompts, QStringList{"Enter a filename"});
        QCOMPARE(window.dialogs.messages, QStringList());
        // A relative answer is kept as given and written under the working directory.
        QCOMPARE(window.commands->RecordPath(), QString("rec"));
        QCOMPARE(window.label(), QString("rec"));
        QCOMPARE(fileBytes(m_root + "/rec"), writeRecord(window.shown()));

        setBoxText(window.control("Text5"), "Jake Armitage");
        // With a name remembered, Save writes without asking; the prompt count stays at one.
        window.save();
        QCOMPARE(window.dialogs.prompts.size(), 1);
        QCOMPARE(window.commands->RecordPath(), QString("rec"));
        QVERIFY(fileBytes(m_root + "/rec").contains("Jake Armitage\r\n"));
        QCOMPARE(fileBytes(m_root + "/rec"), writeRecord(window.shown()));
    }

    void noNameGivenSavesNothing_data()
    {
        QTest::addColumn<QString>("answer");
        // A null string stands for a cancelled question, an empty one for OK with nothing typed;
        // both save nothing.
        QTest::newRow("cancelled") << QString();
        QTest::newRow("nothing typed") << QString("");
    }
    void noNameGivenSavesNothing()
    {
        QFETCH(QString, answer);
        Window window;
        window.save(answer);
        QCOMPARE(window.dialogs.messages, QStringList{"File not saved."});
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
        // Not even a temporary file is left in the folder.
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // The failed Save remembered no name, so this one asks again.
        window.save("later");
        QCOMPARE(window.dialogs.prompts.size(), 2);
        QVERIFY(QFile::exists(m_root + "/later"));
    }

    // A name that cannot be written, or where something other than a
    // regular file stands, which stays as it was. The next Save asks again,
    // offering that name.
    void failedWriteForgetsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // of what makeSpecial() makes there first, if any
        QTest::newRow("missing directory") << "missing/rec" << "";
        QTest::newRow("FIFO") << "pipe" << "fifo";
        QTest::newRow("directory") << "folder" << "directory";
    }
    void failedWriteForgetsTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        // An empty kind makes nothing; "missing/rec" then fails because its folder does not exist.
        if (!kind.isEmpty())
            QCOMPARE(makeSpecial(kind, m_root + '/' + name), 0);
        // Taken before the Save, so the last check shows the Save left whatever stood there as it
        // was; 0 means nothing stood there.
        const mode_t type = typeAt(m_root + '/' + name);

        Window window;
        FifoWatchdog watchdog(m_root + '/' + name);
        window.save(name);
        // stop() is true only when the watchdog's patience ran out before the Save returned; a
        // Save blocked in open() on the FIFO would be released then and fail this check instead of
        // hanging.
        QVERIFY2(!watchdog.stop(), "Save waited on the FIFO");
        QCOMPARE(window.dialogs.messages, QStringList{"File not saved."});
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
        QCOMPARE(typeAt(m_root + '/' + name), type);

        window.save("rec");
        QCOMPARE(window.dialogs.prompts.size(), 2);
        // The first question offers nothing, the second the name that failed.
        QCOMPARE(window.dialogs.offered, (QStringList{"", name}));
        QCOMPARE(window.commands->RecordPath(), QString("rec"));
        QVERIFY(QFile::exists(m_root + "/rec"));
    }

    // With a file named, by an Open or a Save, a write that fails forgets
    // that name: the next Save asks for one, offering the name that failed,
    // and the record can still be saved somewhere.
    void failedWriteForgetsTheNamedFile_data()
    {
        QTest::addColumn<bool>("opened"); // named by an Open, else by a Save
        QTest::addColumn<bool>("fifo");   // a FIFO takes the file's place, else its directory goes
        QTest::newRow("opened, directory removed") << true << false;
        QTest::newRow("saved, directory removed") << false << false;
        QTest::newRow("opened, then a FIFO in its place") << true << true;
        QTest::newRow("saved, then a FIFO in its place") << false << true;
    }
    void failedWriteForgetsTheNamedFile()
    {
        QFETCH(bool, opened);
        QFETCH(bool, fifo);
        const QString file = m_root + "/sub/rec";
        // The file lives in a subfolder so that removing the folder makes the next write fail.
        QVERIFY(QDir(m_root).mkdir("sub"));
        const CharacterRecord record = fullRecord("mine");
        Window window;
        // The name comes either from Open through the panel, after saveRecordFile wrote the file,
        // or from a Save given the full path.
        if (opened) {
            QCOMPARE(saveRecordFile(file, record), SaveOutcome::Saved);
            window.control<DirList>("Dir1")->setPath(m_root + "/sub");
            window.open("rec");
        } else {
            window.show(record);
            window.save(file);
        }
        QCOMPARE(window.commands->RecordPath(), file);
        QCOMPARE(window.shown(), record);
        // Cleared so that the checks below see only what the failing Save did.
        window.dialogs.clear();

        if (fifo) {
            QVERIFY(QFile::remove(file));
            QCOMPARE(makeSpecial("fifo", file), 0);
        } else {
            QVERIFY(QDir(m_root + "/sub").removeRecursively());
        }
        FifoWatchdog watchdog(file);
        window.save();
        QVERIFY2(!watchdog.stop(), "Save waited on the FIFO");
        // With a name remembered, the Save does not ask, even though the write will fail.
        QCOMPARE(window.dialogs.prompts, QStringList());
        QCOMPARE(window.dialogs.messages, QStringList{"File not saved."});
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
        QCOMPARE(window.shown(), record);
        // A FIFO still stands in the file's place; with the folder removed nothing stands there.
        QCOMPARE(typeAt(file), fifo ? mode_t(S_IFIFO) : mode_t(0));

        window.dialogs.clear();
        window.save("elsewhere");
        QCOMPARE(window.dialogs.prompts, QStringList{"Enter a filename"});
        QCOMPARE(window.dialogs.offered, QStringList{file});
        QCOMPARE(window.dialogs.messages, QStringList());
        QCOMPARE(window.commands->RecordPath(), QString("elsewhere"));
        QCOMPARE(window.label(), QString("elsewhere"));
        QCOMPARE(fileBytes(m_root + "/elsewhere"), writeRecord(record));
    }

    // Another user's link in a shared sticky folder, with the kernel's guard
    // on: Save says it did not save, the file behind the link stays as it
    // was, and the next Save asks for a name, offering that path again.
    void linkTheKernelRefusesIsNotSaved()
    {
        // Skips unless the kernel's protected_symlinks guard is on. With it on, the kernel refuses
        // to follow a link in a sticky world-writable folder when neither the follower nor the
        // folder's owner owns the link.
        const KernelGuard guard("protected_symlinks");
        if (!guard.whyNot().isEmpty())
            QSKIP(qPrintable(guard.whyNot()));
        QVERIFY(QDir(m_root).mkdir("shared"));
        QVERIFY(QDir(m_root).mkdir("private"));
        const QString secret = m_root + "/private/secret";
        const QString party = m_root + "/shared/party";
        const QByteArray older = writeRecord(fullRecord("private"));
        writeFile(secret, older);
        QCOMPARE(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(party).constData()), 0);
        const QByteArray shared = QFile::encodeName(m_root + "/shared");
        // The folder goes to one user and the link to another, so neither owner matches; without
        // the privilege to give files away the test is skipped.
        if (::chown(shared.constData(), 1001, 1001) != 0
            || ::lchown(QFile::encodeName(party).constData(), 1003, 1003) != 0)
            QSKIP("only root may give a file to another user");
        // Sticky and writable by all, the two conditions the guard needs.
        QCOMPARE(::chmod(shared.constData(), 01777), 0);
        const CharacterRecord record = fullRecord("mine");
        Window window;
        window.show(record);

        window.save(party);
        QCOMPARE(window.dialogs.messages, QStringList{"File not saved."});
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
        QCOMPARE(fileBytes(secret), older);
        QCOMPARE(typeAt(party), mode_t(S_IFLNK));
        // System: Qt counts a link that cannot be followed among those.
        const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        // Only the link stands in the shared folder: the refused Save left no other file there.
        QCOMPARE(QDir(m_root + "/shared").entryList(all), QStringList{"party"});

        window.dialogs.clear();
        window.save("elsewhere");
        // The path is offered as it was typed, the link itself and not the file it names.
        QCOMPARE(window.dialogs.offered, QStringList{party});
        QCOMPARE(window.dialogs.messages, QStringList());
        QCOMPARE(fileBytes(m_root + "/elsewhere"), writeRecord(record));
        QCOMPARE(fileBytes(secret), older);
    }

    // While another program holds the file locked, Save and Open wait a
    // moment and then say they did not save or open it; the file and the
    // record on screen stay as they were. Once the lock is gone, Save writes.
    void lockedFileIsNeitherSavedNorOpened()
    {
        const QString file = m_root + "/rec";
        const CharacterRecord older = fullRecord("older");
        QCOMPARE(saveRecordFile(file, older), SaveOutcome::Saved);
        // A second name: Save writes the file in place.
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(m_root + "/other").constData()), 0);
        Window window;
        window.open("rec");
        QCOMPARE(window.shown(), older);
        const CharacterRecord newer = fullRecord("newer");
        window.show(newer);
        window.dialogs.clear();

        // Holds an exclusive lock on the file for as long as lock lives, as another program would.
        HeldLock lock(file, LOCK_EX);
        QVERIFY(lock.held());
        window.save();
        QCOMPARE(window.dialogs.messages, QStringList{"File not saved."});
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
        // The locked file still holds the older record.
        QCOMPARE(fileBytes(file), writeRecord(older));

        window.dialogs.clear();
        window.open("rec");
        QCOMPARE(window.dialogs.messages, QStringList{"File not opened."});
        // The refused Open leaves the newer record on screen, not the file's.
        QCOMPARE(window.shown(), newer);
        QCOMPARE(window.label(), QString("-"));

        lock.release();
        window.dialogs.clear();
        // The locked Save forgot the name, so this Save asks, offering that path, and the answer
        // is the same path.
        window.save(file);
        QCOMPARE(window.dialogs.offered, QStringList{file});
        QCOMPARE(window.dialogs.messages, QStringList());
        QCOMPARE(fileBytes(file), writeRecord(newer));
        // other names the same file, so it shows the newer bytes only if Save wrote the file in
        // place; a new file renamed over the name would have left other with the older bytes.
        QCOMPARE(fileBytes(m_root + "/other"), writeRecord(newer));
    }

    // After a failed write the question offers the path that failed (the
    // real box shows it selected): Enter tries it again, and the folder or
    // the name can be changed. The label shows "-" until a write succeeds.
    void questionAfterAFailedWriteOffersThePath_data()
    {
        QTest::addColumn<bool>("folderBack"); // the folder is made again before the next Save
        QTest::addColumn<QString>("answer");  // under the root; null: cancelled
        QTest::addColumn<bool>("written");
        QTest::newRow("Enter, the folder back") << true << "sub/rec" << true;
        QTest::newRow("Enter, the folder still gone") << false << "sub/rec" << false;
        QTest::newRow("another folder") << false << "other/rec" << true;
        QTest::newRow("another name") << true << "sub/renamed" << true;
        QTest::newRow("cancelled") << true << QString() << false;
    }
    void questionAfterAFailedWriteOffersThePath()
    {
        QFETCH(bool, folderBack);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        const QString file = m_root + "/sub/rec";
        QVERIFY(QDir(m_root).mkdir("sub"));
        QVERIFY(QDir(m_root).mkdir("other"));
        const CharacterRecord record = fullRecord("mine");
        Window window;
        window.show(record);
        // No name yet, so the question offers an empty one.
        window.save(file);
        QCOMPARE(window.dialogs.offered, QStringList{""});
        // Removing the folder makes the next Save, which does not ask, fail and forget the name.
        QVERIFY(QDir(m_root + "/sub").removeRecursively());
        window.save();
        QCOMPARE(window.label(), QString("-"));
        if (folderBack)
            QVERIFY(QDir(m_root).mkdir("sub"));
        window.dialogs.clear();

        // A null answer stays null, so save() queues nothing and the question is cancelled.
        const QString path = answer.isNull() ? QString() : m_root + '/' + answer;
        window.save(path);
        // Every row is offered the path that failed, whatever the answer.
        QCOMPARE(window.dialogs.offered, QStringList{file});
        QCOMPARE(window.dialogs.messages, written ? QStringList() : QStringList{"File not saved."});
        QCOMPARE(window.commands->RecordPath(), written ? path : QString());
        QCOMPARE(window.label(), written ? path : QString("-"));
        QCOMPARE(fileBytes(path), written ? writeRecord(record) : QByteArray());
        QCOMPARE(window.shown(), record);

        // Then Save writes there without asking, or offers the path that
        // failed last.
        window.dialogs.clear();
        window.save();
        QCOMPARE(window.dialogs.offered, written ? QStringList() : QStringList{file});
    }

    // A name that the file system only just takes is saved again, whether
    // the first Save or an Open named it.
    void longNamesAreSavedAgain_data()
    {
        QTest::addColumn<QString>("name");
        // Names from 249 to 255 bytes, the last at the usual per-name limit of Linux file systems.
        QTest::newRow("249 bytes") << QString(249, u'n');
        QTest::newRow("250 bytes") << QString(250, u'n');
        QTest::newRow("255 bytes") << QString(255, u'n');
        // 127 two-byte é and one n: 255 bytes but 128 characters.
        QTest::newRow("255 bytes, two to most letters") << QString(127, u'é') + u'n';
    }
    void longNamesAreSavedAgain()
    {
        QFETCH(QString, name);
        // encodeName counts bytes, so the é row passes although it has only 128 characters.
        QVERIFY(QFile::encodeName(name).size() >= 249);
        const QString file = m_root + '/' + name;
        {
            // This window names the file by Save and is destroyed at the end of the block; the
            // next one names it by Open.
            Window window;
            window.show(fullRecord("first"));
            window.save(name);
            setBoxText(window.control("Text5"), "second");
            window.save();
            QCOMPARE(window.dialogs.messages, QStringList());
            // After a Save the label shows the name as typed.
            QCOMPARE(window.label(), name);
            QCOMPARE(fileBytes(file), writeRecord(window.shown()));
        }
        Window window;
        window.open(name);
        QCOMPARE(boxText(window.control("Text5")), QString("second"));
        setBoxText(window.control("Text5"), "third");
        window.save();
        QCOMPARE(window.dialogs.messages, QStringList());
        // After an Open the record path is absolute; after the Save the label shows it whole,
        // however long.
        QCOMPARE(window.label(), file);
        QCOMPARE(fileBytes(file), writeRecord(window.shown()));
        // Only the one name stands in the folder, hidden files included.
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{name});
    }

    // A record whose file would pass 8 MiB is not written: a message says so,
    // and the file, RecordPath, the label and the record on screen stay as
    // they were.
    void recordPastTheBoundIsNotSaved_data()
    {
        QTest::addColumn<bool>("named"); // an earlier Save named the file, else the Save asks
        QTest::newRow("first Save") << false;
        QTest::newRow("later Save") << true;
    }
    void recordPastTheBoundIsNotSaved()
    {
        QFETCH(bool, named);
        const CharacterRecord small = fullRecord("small");
        Window window;
        window.show(small);
        if (named)
            window.save("rec");
        const QByteArray fileBefore = fileBytes(m_root + "/rec");
        const QString pathBefore = window.commands->RecordPath();
        const QString labelBefore = window.label();
        CharacterRecord large = small;
        // In the rows' notes, which no box shows until a row is chosen.
        for (int row = 1; row <= RecordTable::RowCount; ++row)
            large.contacts.setCell(row, 2, QString(170'000, u'x'));
        QVERIFY(writeRecord(large).size() > MaxRecordFileSize);
        window.show(large);
        window.dialogs.clear();

        window.save(named ? QString() : "rec");
        QCOMPARE(window.dialogs.messages, QStringList{"Record larger than 8 MB. File not saved."});
        QCOMPARE(window.commands->RecordPath(), pathBefore);
        QCOMPARE(window.label(), labelBefore);
        QCOMPARE(fileBytes(m_root + "/rec"), fileBefore);
        // On a first Save the file is never created at all.
        QCOMPARE(QFile::exists(m_root + "/rec"), named);
        QCOMPARE(window.shown(), large);

        window.show(small);
        window.dialogs.clear();
        window.save(named ? QString() : "rec");
        // The refused Save remembered no name, so a first Save asks again with an empty offer,
        // unlike a write that failed, which offers its path.
        QCOMPARE(window.dialogs.offered, named ? QStringList() : QStringList{""});
        QCOMPARE(window.dialogs.messages, QStringList());
        QCOMPARE(fileBytes(m_root + "/rec"), writeRecord(small));
    }

    // A file opened through a symbolic link is saved through it: the link
    // stays, and the file it names gets the record.
    void saveThroughALinkKeepsTheLink()
    {
        QVERIFY(QDir(m_root).mkdir("sub"));
        QCOMPARE(saveRecordFile(m_root + "/sub/real", fullRecord("old")), SaveOutcome::Saved);
        // A relative target, read from the link's folder; symLinkTarget reports it as an absolute
        // path.
        QVERIFY(QFile::link("sub/real", m_root + "/rec"));
        Window window;
        window.open("rec");
        QCOMPARE(window.shown(), fullRecord("old"));
        setBoxText(window.control("Text5"), "Renamed");

        window.save();
        QCOMPARE(window.dialogs.messages, QStringList());
        QCOMPARE(window.commands->RecordPath(), m_root + "/rec");
        QCOMPARE(typeAt(m_root + "/rec"), mode_t(S_IFLNK));
        // The link still names the same file, which received the record.
        QCOMPARE(QFile::symLinkTarget(m_root + "/rec"), m_root + "/sub/real");
        QVERIFY(fileBytes(m_root + "/sub/real").contains("\r\nRenamed\r\n"));
        QCOMPARE(fileBytes(m_root + "/sub/real"), writeRecord(window.shown()));
        // Nothing but the real file is left beside it.
        QCOMPARE(QDir(m_root + "/sub").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"real"});
    }

    void replacedCharactersAreSavedAndTold()
    {
        Window window;
        // Ō is not in the code page, so it is written as '?'.
        setBoxText(window.control("Text5"), QStringLiteral("Ōkami"));
        window.save("rec");
        QCOMPARE(window.dialogs.messages,
                 QStringList{"Some characters could not be stored and were saved as ?."});
        // The replacement is only told; the Save succeeds and keeps the name.
        QCOMPARE(window.commands->RecordPath(), QString("rec"));
        QVERIFY(fileBytes(m_root + "/rec").contains("?kami\r\n"));
    }

    void openRestoresEveryFieldAndRow()
    {
        const CharacterRecord saved = fullRecord("saved");
        {
            // The writer window is destroyed before the reading one is made.
            Window writer;
            writer.show(saved);
            writer.save("full");
            QCOMPARE(writer.dialogs.messages, QStringList());
        }

        Window window;
        window.show(fullRecord("before"));
        auto *list = window.control<ListBox>("List1");
        // Index 3 is row 4, so the row box Text26 shows column 0 of that row, "before 0/4/0".
        list->setSelectedIndex(3);
        QCOMPARE(boxText(window.control("Text26")), QString("before 0/4/0"));
        // Typed into the row box only, not into the table.
        setBoxText(window.control("Text26"), "typed, not stored");
        window.dialogs.clear();

        window.open("full");
        QCOMPARE(window.dialogs.messages, QStringList());
        QVERIFY(!window.panelShown());
        // Every field and row equals the saved record, even though the screen held another.
        QCOMPARE(window.shown(), saved);
        for (int t = 0; t < 3; ++t) {
            auto *shownList = window.control<ListBox>(Tables[t]->list);
            QCOMPARE(shownList->entryCount(), 50);
            // Open leaves no row chosen in any list.
            QCOMPARE(shownList->selectedIndex(), -1);
            QCOMPARE(window.editors[t]->count(), 50);
            for (int row = 1; row <= 50; ++row)
                QCOMPARE(shownList->entry(row - 1), window.editors[t]->rows().cell(row, 0));
        }
        // The row box keeps the typed text.
        QCOMPARE(boxText(window.control("Text26")), QString("typed, not stored"));
        QCOMPARE(window.commands->RecordPath(), m_root + "/full");
    }

    void openWithNoFileChosenOnlyBeeps()
    {
        writeFile(m_root + "/rec", "x");
        Window window;
        window.click("Label1");
        QVERIFY(window.panelShown());
        // A file exists, but none is chosen.
        window.click("Command21");
        QCOMPARE(window.dialogs.beeps, 1);
        QCOMPARE(window.dialogs.messages, QStringList());
        // The panel stays up after the beep.
        QVERIFY(window.panelShown());
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
    }

    void cancelHidesThePanel()
    {
        writeFile(m_root + "/rec", "x");
        Window window;
        window.click("Label1");
        window.clickFile("rec");
        // Cancel after a file is chosen hides the panel without opening it.
        window.click("Command22");
        QVERIFY(!window.panelShown());
        QCOMPARE(window.commands->RecordPath(), QString());
        QCOMPARE(window.label(), QString("-"));
        QCOMPARE(window.dialogs.beeps, 0);
        QCOMPARE(window.dialogs.messages, QStringList());
    }

    void pathLabelAfterOpenAndSave_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cut");
        // A name ending in the die exercises the label's counting of characters rather than UTF-16
        // units.
        QTest::addColumn<QString>("last"); // the name's last character
        QTest::newRow("25 characters") << 25 << false << "Z";
        QTest::newRow("26 characters") << 26 << true << "Z";
        // A character outside the Basic Multilingual Plane counts once, and
        // the label never cuts it in half.
        QTest::newRow("25 with a die") << 25 << false << QString::fromUcs4(U"\U0001F3B2");
        QTest::newRow("26 with a die") << 26 << true << QString::fromUcs4(U"\U0001F3B2");
    }
    void pathLabelAfterOpenAndSave()
    {
        QFETCH(int, length);
        QFETCH(bool, cut);
        QFETCH(QString, last);
        // Counts code points, so the die counts once though it takes two UTF-16 units.
        const auto characters = [](const QString &text) { return text.toUcs4().size(); };
        // A short directory, so that the whole path can be 25 characters.
        QTemporaryDir shortDir(QDir::tempPath() + "/kXXXXXX");
        QVERIFY(shortDir.isValid());
        const QString dir = QDir::cleanPath(shortDir.path());
        // One less for the slash: a 25-character path under a 10-character directory needs a
        // 14-character name.
        const qsizetype nameLength = length - dir.size() - 1;
        if (nameLength < 1)
            QSKIP("the temporary directory's path is too long");
        // nameLength - 1 letters n and then last, so the path has length characters even when last
        // is two UTF-16 units.
        const QString name = QString(nameLength - 1, u'n') + last;
        const QString path = dir + u'/' + name;
        QCOMPARE(characters(path), length);
        QCOMPARE(saveRecordFile(path, CharacterRecord()), SaveOutcome::Saved);

        Window window;
        window.control<DirList>("Dir1")->setPath(dir);
        window.open(name);
        QCOMPARE(window.commands->RecordPath(), path);
        // The first 3 characters, "...", then the last 22 characters (21 + last.size() units, 23
        // when last is the die): 3 + 3 + 22 = 28 characters for any cut path.
        const QString shortForm = path.left(3) + "..." + path.right(21 + last.size());
        QCOMPARE(window.label(), cut ? shortForm : path);
        QCOMPARE(characters(window.label()), cut ? 28 : 25);

        window.save();
        QCOMPARE(window.dialogs.prompts, QStringList());
        // After a Save the label shows the whole path again.
        QCOMPARE(window.label(), path);
        QCOMPARE(window.commands->RecordPath(), path);
    }

    // A file that is no record, or one that cannot be read, leaves the window
    // as it was before the Open, and the next Save goes where it went before.
    void rejectedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // What takes the file's place after the list was read: "" nothing,
        // "none" (it is removed), else a kind for makeSpecial().
        QTest::addColumn<QString>("swappedIn");
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<QString>("message");
        const QByteArray valid = writeRecord(fullRecord("file"));
        // Bytes that are not a record, read as the file's content.
        QTest::newRow("not a record") << QByteArray("all: keltab\n") << "" << true
                                      << "WARNING: Invalid character record!";
        QTest::newRow("ends early") << valid.left(valid.size() - 3) << "" << true
                                    << "WARNING: Invalid character record!";
        QTest::newRow("gone before Open") << valid << "none" << true << "File not opened.";
        QTest::newRow("not a record, nothing saved") << QByteArray("LICENSE\r\n") << "" << false
                                                     << "WARNING: Invalid character record!";
        // Turned away at once: opening a FIFO would wait for a writer.
        QTest::newRow("FIFO before Open") << valid << "fifo" << true << "File not opened.";
        QTest::newRow("FIFO before Open, nothing saved") << valid << "fifo" << false << "File not opened.";
        QTest::newRow("directory before Open") << valid << "directory" << true << "File not opened.";
        QTest::newRow("socket before Open") << valid << "socket" << true << "File not opened.";
    }
    void rejectedFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, swappedIn);
        QFETCH(bool, savedBefore);
        QFETCH(QString, message);
        // Any kind, "none" included, means the file is removed once it has been chosen.
        const bool removed = !swappedIn.isEmpty();

        writeFile(m_root + "/Makefile", content);
        Window window;
        const CharacterRecord before = fullRecord("before");
        window.show(before);
        // The selection in List2 must survive the failed Open.
        window.control<ListBox>("List2")->setSelectedIndex(7);
        if (savedBefore)
            window.save("mine");
        const QString pathBefore = window.commands->RecordPath();
        const QString labelBefore = window.label();
        window.dialogs.clear();

        window.click("Label1");
        // The file is chosen from the list first and only then removed or replaced, so the Open
        // meets something other than what the list showed.
        window.clickFile("Makefile");
        if (removed)
            QVERIFY(QFile::remove(m_root + "/Makefile"));
        if (removed && swappedIn != "none")
            QCOMPARE(makeSpecial(swappedIn, m_root + "/Makefile"), 0);
        // Taken just before the Open, so the check after the next Save shows that nothing changed
        // what stands there.
        const mode_t type = typeAt(m_root + "/Makefile");
        FifoWatchdog watchdog(m_root + "/Makefile");
        window.click("Command21");
        QVERIFY2(!watchdog.stop(), "Open waited on the FIFO");

        QCOMPARE(window.dialogs.messages, QStringList{message});
        QVERIFY(!window.panelShown());
        QCOMPARE(window.shown(), before);
        QCOMPARE(window.control<ListBox>("List2")->selectedIndex(), 7);
        QCOMPARE(window.commands->RecordPath(), pathBefore);
        QCOMPARE(window.label(), labelBefore);

        window.save("asked");
        // The next Save goes elsewhere, so the rejected file keeps its bytes.
        if (!removed)
            QCOMPARE(fileBytes(m_root + "/Makefile"), content);
        QCOMPARE(typeAt(m_root + "/Makefile"), type);
        // The failed Open set no name: with an earlier Save the record goes back to "mine" without
        // asking, otherwise the Save asks and uses "asked".
        QCOMPARE(window.commands->RecordPath(), savedBefore ? QString("mine") : QString("asked"));
        QCOMPARE(window.dialogs.prompts.size(), savedBefore ? 0 : 1);
    }

    // Choosing a drive shows its directory and that directory's files, all
    // within the one change; so does opening a directory entry.
    void driveDirectoryAndFileListsFollowAtOnce()
    {
        const QString volume = m_root + "/vol";
        QVERIFY(QDir(volume).mkpath("inner"));
        writeFile(volume + "/onvolume", "x");
        writeFile(volume + "/inner/deeper", "x");
        writeFile(m_root + "/atwork", "x");
        // Two volumes for the drive list: the real root and vol under the working directory.
        Window window({"/", volume});
        auto *drives = window.control<DriveList>("Drive1");
        auto *dirs = window.control<DirList>("Dir1");
        auto *files = window.control<FileList>("File1");

        drives->setDrive(volume);
        QCOMPARE(dirs->path(), volume);
        QCOMPARE(files->path(), volume);
        QCOMPARE(files->fileNames(), QStringList{"onvolume"});

        // inner is vol's only subfolder; Return on the row opens it and the file list follows at
        // once.
        dirs->setCurrentRow(dirs->count() - 1);
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(dirs->path(), volume + "/inner");
        QCOMPARE(files->fileNames(), QStringList{"deeper"});

        drives->setDrive("/");
        // Back on "/", the lists return to the working directory, not to the root.
        QCOMPARE(dirs->path(), m_root);
        QCOMPARE(files->fileNames(), QStringList{"atwork"});

        drives->setDrive(volume);
        // The volume's list comes back at inner, the directory last shown on it.
        QCOMPARE(dirs->path(), volume + "/inner");
        QCOMPARE(files->fileNames(), QStringList{"deeper"});
    }

    void showingThePanelAgainReadsTheFilesAfresh()
    {
        QVERIFY(QDir(m_root).mkdir("sub"));
        writeFile(m_root + "/sub/kept", "x");
        writeFile(m_root + "/sub/gone", "x");
        Window window;
        window.control<DirList>("Dir1")->setPath(m_root + "/sub");
        auto *files = window.control<FileList>("File1");

        window.click("Label1");
        window.clickFile("kept");
        window.click("Command22");
        writeFile(m_root + "/sub/saved", "x");
        window.click("Label1");
        QCOMPARE(window.control<DirList>("Dir1")->path(), m_root + "/sub");
        // Shown again after Cancel, the list is read afresh and takes in saved.
        QCOMPARE(files->fileNames(), (QStringList{"gone", "kept", "saved"}));
        // The chosen file stays chosen across Cancel while it still exists.
        QCOMPARE(files->fileName(), QString("kept"));

        // A click on Open while the panel shows changes nothing.
        writeFile(m_root + "/sub/unseen", "x");
        window.click("Label1");
        // unseen is missing: the list was not read again.
        QCOMPARE(files->fileNames(), (QStringList{"gone", "kept", "saved"}));

        window.click("Command22");
        QVERIFY(QFile::remove(m_root + "/sub/kept"));
        window.click("Label1");
        QCOMPARE(files->fileNames(), (QStringList{"gone", "saved", "unseen"}));
        // The chosen file is gone, so the list has no choice.
        QCOMPARE(files->fileName(), QString());
    }

private:
    // Made in init() and destroyed in cleanup(), so each test gets a new directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestOpenSave)
#include "tst_open_save.moc"
