/*
 * Checks the two text boxes: LineBox keeps any text set from code but pastes only the clipboard
 * text's first line, at the cursor or over the selection, and MultiLineBox keeps its text whole,
 * takes Return as a line break and gives Tab and Shift+Tab to focus moves. Paste rows put their
 * text on the application clipboard first and then call paste, so they share and overwrite that
 * clipboard. Each test builds its own boxes.
 */
#include "controls/TextBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestTextBoxes : public QObject
{
    Q_OBJECT
private slots:
    void lineBoxTakesLongText()
    {
        LineBox box;
        // A hundred thousand characters, so any length cap below that would cut the text.
        const QString longText(100000, u'x');
        box.setText(longText);
        QCOMPARE(box.text(), longText);
    }

    void pasteKeepsFirstLine_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("into empty") << "" << 0 << "one\ntwo" << "one";
        QTest::newRow("CR LF") << "" << 0 << "one\r\ntwo" << "one";
        QTest::newRow("middle") << "abcd" << 2 << "XY\nZ" << "abXYcd";
        // A line break first in the pasted text leaves nothing to insert.
        QTest::newRow("break first") << "ab" << 1 << "\nrest" << "ab";
        QTest::newRow("no break") << "ab" << 2 << "cd" << "abcd";
        // In these two rows the pasted line matches its neighbours, so only the exact insert point
        // and length give the result: "he" + "l" + "llo" gives "helllo", "ab" + "ab" + "ab" gives
        // "ababab".
        QTest::newRow("first line repeats what follows") << "hello" << 2 << "l\nx" << "helllo";
        QTest::newRow("first line repeats what precedes") << "abab" << 2 << "ab\nq" << "ababab";
    }
    void pasteKeepsFirstLine()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        LineBox box;
        box.setText(before);
        box.setCursorPosition(cursor);
        QApplication::clipboard()->setText(pasted);
        box.paste();
        QCOMPARE(box.text(), after);
    }

    void replacingASelectionKeepsFirstLine()
    {
        LineBox box;
        box.setText("hello");
        // Selects the two characters from index 2, "ll", which the pasted "X" replaces: "he" + "X"
        // + "o".
        box.setSelection(2, 2);
        QApplication::clipboard()->setText("X\nY");
        box.paste();
        QCOMPARE(box.text(), QString("heXo"));
    }

    // A text set from code (a loaded record) is kept whole, whatever it holds.
    void textSetFromCodeIsKept()
    {
        LineBox box;
        box.setText(QStringLiteral("a\u00ffb"));
        // The second setText replaces the first whole, and its carriage return survives.
        box.setText("a\rb");
        QCOMPARE(box.text(), QString("a\rb"));
    }

    // A loaded value may hold a line break; typing and pasting around it never
    // cut it, and a pasted text still keeps only its first line.
    void editingKeepsALoadedLineBreak_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // In "ab\rcd" index 5 is the end, 1 lies between a and b, and 3 just after the break.
        QTest::newRow("typed at the end") << 5 << "e" << "" << "ab\rcde";
        QTest::newRow("typed before the break") << 1 << "X" << "" << "aXb\rcd";
        QTest::newRow("typed after the break") << 3 << "Y" << "" << "ab\rYcd";
        QTest::newRow("pasted at the end") << 5 << "" << "p\nq" << "ab\rcdp";
        // A carriage return ends the pasted first line as a line feed does.
        QTest::newRow("pasted at the start") << 0 << "" << "p\rq" << "pab\rcd";
    }
    void editingKeepsALoadedLineBreak()
    {
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        LineBox box;
        // Shown so the typed keys are handled by the box.
        box.show();
        box.setText("ab\rcd");
        box.setCursorPosition(cursor);
        QTest::keyClicks(&box, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            box.paste();
        }
        QCOMPARE(box.text(), after);
        // Afterward one more typed character must still add exactly one.
        QTest::keyClicks(&box, "z");
        QCOMPARE(box.text().size(), after.size() + 1);
    }

    void multiLineKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("lines") << "one\ntwo\n\nfour";
        QTest::newRow("final break") << "one\n";
        QTest::newRow("non-breaking space") << QStringLiteral("a\u00a0b");
        // Each row, with empty text, an empty line, a final break, a non-breaking space or
        // accented letters, must come back unchanged through setBoxText and boxText.
        QTest::newRow("Latin letters") << QStringLiteral("\u00e7\n\u00c8");
    }
    void multiLineKeepsWhatWasTyped()
    {
        QFETCH(QString, text);
        MultiLineBox box(true);
        setBoxText(&box, text);
        QCOMPARE(boxText(&box), text);
    }

    void typedLineBreaksAreLineBreaks()
    {
        MultiLineBox box(false);
        box.show();
        QTest::keyClicks(&box, "ab");
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(&box, "c");
        // Return and Shift+Return each give a line feed.
        QCOMPARE(box.text(), QStringLiteral("ab\n\nc"));
        QCOMPARE(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // Between two other boxes, Tab goes on to the next and Shift+Tab back to
    // the one before, typing nothing; a tab the text held stays.
    void tabLeavesAMultiLineBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("next");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "after";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << "before";
    }
    void tabLeavesAMultiLineBox()
    {
        QFETCH(int, key);
        QFETCH(QString, next);
        QWidget window;
        (new LineBox(&window))->setObjectName("before");
        auto *box = new MultiLineBox(true, &window);
        box->move(0, 30);
        (new LineBox(&window))->setObjectName("after");
        window.findChild<QWidget *>("after")->move(0, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setText(QStringLiteral("a\tb"));
        box->setFocus();
        // With the cursor at the end, a Tab typed into the box would land after the b.
        box->moveCursor(QTextCursor::End);

        // Shift+Tab arrives as Key_Backtab with Shift held, as a keyboard gives it.
        QTest::keyClick(box, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

        QCOMPARE(QApplication::focusWidget()->objectName(), next);
        QCOMPARE(box->text(), QStringLiteral("a\tb"));
    }
};

QTEST_MAIN(TestTextBoxes)
#include "tst_text_boxes.moc"
