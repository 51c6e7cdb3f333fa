// The lists of the window take the right and the middle button as nothing:
// no press, click or double-click of theirs chooses or opens an entry, or
// raises a list's click. The left button does, as before.

#include "controls/DirList.h"
#include "controls/FileList.h"
#include "controls/ListBox.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Which entries are chosen, by row.
QList<int> selectedRows(const QListWidget &list)
{
    QList<int> rows;
    for (const QListWidgetItem *item : list.selectedItems())
        rows << list.row(item);
    return rows;
}

// Scrolls the entry into view first, since the centre of an entry outside the viewport would miss
// it; the point is in viewport coordinates.
QPoint entryCentre(QListWidget &list, int row)
{
    list.scrollToItem(list.item(row));
    return list.visualItemRect(list.item(row)).center();
}

} // namespace

class TestLeftButtonOnly : public QObject
{
    Q_OBJECT
private slots:
    // One temporary directory serves every row: two subfolders and two empty files, reached
    // through its canonical path with links resolved.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = QDir(m_dir.path()).canonicalPath();
        for (const char *name : {"alpha", "beta"})
            QVERIFY(QDir(m_root).mkdir(name));
        for (const char *name : {"one", "two"}) {
            QFile file(m_root + u'/' + QLatin1String(name));
            // Opening for writing creates the empty file; it closes when the QFile leaves the
            // loop's scope.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void otherButtonsChooseNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("action");
        const std::pair<const char *, Qt::MouseButton> buttons[] = {{"right", Qt::RightButton},
                                                                    {"middle", Qt::MiddleButton}};
        // Three kinds, two buttons and three actions give eighteen rows, named like "file list,
        // middle double-click".
        for (const char *kind : {"list box", "directory list", "file list"})
            for (const auto &[label, button] : buttons)
                for (const char *action : {"press", "click", "double-click"})
                    QTest::addRow("%s, %s %s", kind, label, action) << QString(kind) << button << QString(action);
    }

    void otherButtonsChooseNothing()
    {
        QFETCH(QString, kind);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, action);

        // Each list with an entry chosen and others beside it.
        std::unique_ptr<QListWidget> list;
        // The lambdas hold raw pointers that list owns, and state is only called while list lives;
        // for the list box it is always empty, so the chosen rows and the spy carry the check
        // there.
        std::function<QString()> state; // what the list shows and has chosen
        // The file list gets no spy, only its file name through state.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        if (kind == "list box") {
            auto *box = new ListBox;
            for (const char *text : {"zero", "one", "two"})
                box->appendEntry(QString::fromLatin1(text));
            // Entry 1 of three is chosen so there are entries on both sides of it.
            box->setSelectedIndex(1);
            list.reset(box);
            spies.push_back(std::make_unique<QSignalSpy>(box, &ListBox::listClicked));
            state = [] { return QString(); };
        } else if (kind == "directory list") {
            auto *dirs = new DirList;
            dirs->setPath(m_root);
            list.reset(dirs);
            spies.push_back(std::make_unique<QSignalSpy>(dirs, &DirList::pathChanged));
            state = [dirs] { return dirs->path(); };
        } else {
            auto *files = new FileList;
            files->setPath(m_root);
            files->setFileName(QStringLiteral("one"));
            list.reset(files);
            state = [files] { return files->fileName(); };
        }
        list->resize(200, 300);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        const QList<int> chosen = selectedRows(*list);
        // Each kind must start with exactly one row chosen, which the loop then compares against.
        QCOMPARE(chosen.size(), 1);
        const QString before = state();

        // Every row, the chosen one included, gets the action, and the chosen rows must be
        // unchanged after each.
        for (int row = 0; row < list->count(); ++row) {
            const QPoint at = entryCentre(*list, row);
            if (action == "press") {
                QTest::mousePress(list->viewport(), button, {}, at);
                // The press case drags to the next row, wrapping from the last to row 0 (with
                // three rows, row 2 drags to row 0), then releases back where it pressed.
                QTest::mouseMove(list->viewport(), entryCentre(*list, (row + 1) % list->count()));
                QTest::mouseRelease(list->viewport(), button, {}, at);
            } else if (action == "click") {
                QTest::mouseClick(list->viewport(), button, {}, at);
            } else {
                QTest::mouseDClick(list->viewport(), button, {}, at);
            }
            QCOMPARE(selectedRows(*list), chosen);
        }

        QCOMPARE(state(), before);
        for (const auto &spy : spies)
            QCOMPARE(spy->count(), 0);

        // The left button chooses.
        const int other = chosen.first() == 0 ? 1 : 0;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryCentre(*list, other));
        QCOMPARE(selectedRows(*list), QList<int>{other});
    }

    // The keyboard still moves the choice.
    void keysStillChoose()
    {
        ListBox box;
        for (const char *text : {"zero", "one", "two"})
            box.appendEntry(QString::fromLatin1(text));
        box.setSelectedIndex(0);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy clicks(&box, &ListBox::listClicked);
        // Down from row 0 must move to row 1 and raise one listClicked.
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(box.selectedIndex(), 1);
        QCOMPARE(clicks.count(), 1);
    }

private:
    // Lives as long as the test object, so the folders stay for every row and are removed at the
    // end.
    QTemporaryDir m_dir;
    QString m_root;
};

QTEST_MAIN(TestLeftButtonOnly)
#include "tst_left_button_only.moc"
