/*
 * Drives ListBox through left clicks and keys on its viewport and through its entry calls,
 * checking when listClicked fires and what selectedIndex reads at that moment. Fixture builds a
 * shown list of five entries and appends selectedIndex to seen inside each listClicked, so seen
 * records both the count of clicks and where the selection stood. clickEntry scrolls to an entry
 * and clicks its centre, and entries reads the texts back in order. Tests that click wait for the
 * list to be exposed first; those working only through code do not.
 */
#include "controls/ListBox.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Scrolling first keeps the entry's centre inside the viewport; modifiers let a test try Ctrl and
// Shift clicks.
void clickEntry(ListBox &list, int index, Qt::KeyboardModifiers modifiers = {})
{
    QListWidgetItem *item = list.item(index);
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(item).center());
}

QStringList entries(const ListBox &list)
{
    QStringList texts;
    for (int i = 0; i < list.entryCount(); ++i)
        texts << list.entry(i);
    return texts;
}
} // namespace

class TestListBox : public QObject
{
    Q_OBJECT

    // A shown list of five entries, and the selected index seen at each click.
    struct Fixture
    {
        Fixture()
        {
            list.resize(200, 200);
            for (const char *text : {"zero", "one", "two", "three", "four"})
                list.appendEntry(QString::fromLatin1(text));
            // The lambda keeps this, so a Fixture must stay where it was built; selectedIndex is
            // read at the moment the signal fires.
            QObject::connect(&list, &ListBox::listClicked, &list,
                             [this] { seen << list.selectedIndex(); });
            list.show();
        }
        ListBox list;
        QList<int> seen;
    };

private slots:
    void userClickRaisesClickOnce()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 2);
        QCOMPARE(f.seen, QList<int>{2});
        clickEntry(f.list, 4);
        QCOMPARE(f.seen, (QList<int>{2, 4}));
    }

    void clickOnTheSelectedEntryRaisesClick()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 1);
        // A second click on the entry already selected still fires, so seen holds 1 twice.
        clickEntry(f.list, 1);
        QCOMPARE(f.seen, (QList<int>{1, 1}));
        QCOMPARE(f.list.selectedIndex(), 1);
    }

    void clickBelowTheEntriesRaisesNothing()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 3);
        const QRect last = f.list.visualItemRect(f.list.item(4));
        // Five entries must fit in the 200-pixel list with room below, so the point 10 pixels
        // under the last entry hits no entry.
        QVERIFY(last.bottom() + 10 < f.list.viewport()->height());
        QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 10));
        QTest::mouseDClick(f.list.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 10));
        QCOMPARE(f.seen, QList<int>{3});
        // Only the click on 3 is recorded, and the empty area neither clears nor moves the
        // selection.
        QCOMPARE(f.list.selectedIndex(), 3);
    }

    void ctrlClickOnTheSelectedEntryKeepsIt()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 2);
        // Ctrl+click and Ctrl+Space, which can take an item out of a QListWidget's selection, must
        // leave entry 2 selected, and no click may report -1.
        clickEntry(f.list, 2, Qt::ControlModifier);
        QTest::keyClick(&f.list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(f.list.selectedIndex(), 2);
        QVERIFY(!f.seen.contains(-1));
    }

    void oneEntryAtMostIsSelected()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 1);
        clickEntry(f.list, 3, Qt::ControlModifier);
        clickEntry(f.list, 4, Qt::ShiftModifier);
        QCOMPARE(f.list.selectedItems().size(), 1);
    }

    void keyboardMoveRaisesClick()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 1);
        QTest::keyClick(&f.list, Qt::Key_Down);
        QTest::keyClick(&f.list, Qt::Key_Down);
        QTest::keyClick(&f.list, Qt::Key_Up);
        QTest::keyClick(&f.list, Qt::Key_End);
        // Traced: the click gives 1, Down 2, Down 3, Up 2, and End the last entry, 4.
        QCOMPARE(f.seen, (QList<int>{1, 2, 3, 2, 4}));
    }

    void codeSelectionRaisesClickAtOnce()
    {
        Fixture f;
        // inCall is true only around setSelectedIndex, so a listClicked delivered later would
        // record false.
        bool inCall = false;
        QList<bool> raisedInsideCall;
        connect(&f.list, &ListBox::listClicked, &f.list, [&] { raisedInsideCall << inCall; });
        inCall = true;
        f.list.setSelectedIndex(3);
        inCall = false;
        QCOMPARE(raisedInsideCall, QList<bool>{true});
        QCOMPARE(f.seen, QList<int>{3});
        QCOMPARE(f.list.selectedIndex(), 3);
    }

    void changingEntriesRaisesNothing()
    {
        Fixture f;
        f.list.setSelectedIndex(2);
        f.seen.clear();

        // Traced from zero one two three four with two selected: the append leaves two at 2,
        // inserting first moves it to 3, inserting middle to 4, removing index 6 drops four,
        // removing index 1 drops zero, and two ends at 3.
        f.list.appendEntry("five");
        f.list.insertEntry(0, "first");
        f.list.insertEntry(3, "middle");
        f.list.removeEntry(6);
        f.list.removeEntry(1);

        QVERIFY(f.seen.isEmpty());
        QCOMPARE(entries(f.list), (QStringList{"first", "one", "middle", "two", "three", "five"}));
        // The selection stays with its entry while others come and go.
        QCOMPARE(f.list.selectedIndex(), 3);
        QCOMPARE(f.list.entry(f.list.selectedIndex()), "two");

        f.list.clearEntries();
        QVERIFY(f.seen.isEmpty());
        QCOMPARE(f.list.entryCount(), 0);
        QCOMPARE(f.list.selectedIndex(), -1);
    }

    void removingTheSelectedEntryLeavesNoneSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 2;
        QTest::newRow("last") << 4;
    }
    void removingTheSelectedEntryLeavesNoneSelected()
    {
        QFETCH(int, selected);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, selected);
        f.seen.clear();

        // After the selected entry goes, nothing is selected, and neither inserting at its index
        // nor appending selects anything or fires.
        f.list.removeEntry(selected);
        QCOMPARE(f.list.selectedIndex(), -1);
        QVERIFY(f.list.selectedItems().isEmpty());
        f.list.insertEntry(selected, "again");
        f.list.appendEntry("more");
        QCOMPARE(f.list.selectedIndex(), -1);
        QVERIFY(f.seen.isEmpty());

        clickEntry(f.list, 1);
        QCOMPARE(f.seen, QList<int>{1});
    }

    // A table's Save: out, in again, selected; one click, raised by the selecting.
    void replacingTheSelectedEntry()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        clickEntry(f.list, 2);
        f.seen.clear();
        // Removing and inserting raise nothing; only setSelectedIndex gives the one click.
        f.list.removeEntry(2);
        f.list.insertEntry(2, "TWO");
        f.list.setSelectedIndex(2);
        QCOMPARE(f.seen, QList<int>{2});
        QCOMPARE(entries(f.list), (QStringList{"zero", "one", "TWO", "three", "four"}));
    }

    void entriesAreNeverSorted()
    {
        ListBox list;
        list.appendEntry("b");
        list.appendEntry("a");
        list.insertEntry(0, "c");
        list.appendEntry("");
        // Entries keep the order they were given, an empty text included, and a new list has
        // nothing selected.
        QCOMPARE(entries(list), (QStringList{"c", "b", "a", ""}));
        QCOMPARE(list.selectedIndex(), -1);
    }
};

QTEST_MAIN(TestListBox)
#include "tst_list_box.moc"
