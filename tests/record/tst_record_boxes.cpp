// Which box of the window lands on which line of the record file. The names
// and line numbers are written out here by hand, apart from the code's own
// tables, so that two boxes swapped in those tables cannot go unnoticed.
#include "controls/ListBox.h"
#include "controls/TextBoxes.h"
#include "shell/Form1.h"
#include "shell/Look.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Table
{
    const char *list;
    const char *newRecord;
    const char *save;
    // detail field and the line of row 1's cell in a file whose texts are one line each
    std::vector<std::pair<const char *, int>> cells;
};

const Table Tables[] = {
    {"List1", "Command23", "Command4", {{"Text26", 27}, {"Text27", 28}, {"Text28", 30}}},
    {"List2", "Command9", "Command11", {{"Text31", 277}, {"Text30", 278}, {"Text29", 280}}},
    {"List3", "Command14", "Command12",
     {{"Text34", 527}, {"Text33", 528}, {"Text35", 529}, {"Text36", 530}, {"Text37", 531}, {"Text38", 532},
      {"Text32", 534}}},
};

const std::pair<const char *, int> RecordBoxes[] = {
    {"Text5", 2},    {"Text6", 3},    {"Text7", 4},    {"Text8", 5},    {"Text9", 6},    {"Text10", 7},
    {"Text11", 8},   {"Text12", 9},   {"Text13", 10},  {"Text14", 11},  {"Text15", 12},  {"Text16", 13},
    {"Text17", 14},  {"Text18", 15},  {"Text19", 16},  {"Text20", 17},  {"Text21", 18},  {"Text22", 20},
    {"Text23", 22},  {"Text24", 24},  {"Text25", 26},  {"Text44", 977}, {"Text43", 978}, {"Text41", 979},
    {"Text46", 980}, {"Text42", 981}, {"Text40", 982}, {"Text39", 983}, {"Text45", 985}, {"Text47", 988},
    {"Text48", 991}, {"Text1", 994},
};

void press(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void switchOn(Form1 &form)
{
    form.show();
    QWidget *power = form.control("Image1");
    QTest::mousePress(power, Qt::LeftButton, {}, power->rect().center());
}
} // namespace

class TestRecordBoxes : public QObject
{
    Q_OBJECT
private slots:
    void everyBoxHasItsLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FakeDialogs dialogs;
        Form1 form(dialogs);
        switchOn(form);

        for (const auto &[box, line] : RecordBoxes)
            setBoxText(form.control(box), QString::fromLatin1(box));
        for (const Table &table : Tables) {
            press(form.control(table.newRecord));
            form.control<ListBox>(table.list)->setSelectedIndex(0);
            for (const auto &[field, line] : table.cells)
                setBoxText(form.control(field), QString::fromLatin1(field));
            press(form.control(table.save));
        }
        QCOMPARE(form.ContactCount(), 1);
        QCOMPARE(form.LifestyleCount(), 1);
        QCOMPARE(form.VehicleCount(), 1);

        dialogs.answers.enqueue(dir.filePath("record"));
        press(form.control("Label2"));
        QCOMPARE(dialogs.messages, QStringList());

        QFile file(dir.filePath("record"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 996); // 995 lines, each ending in CR LF
        const auto lineAt = [&](int number) { return lines.at(number - 1); };
        for (const auto &[box, line] : RecordBoxes)
            QCOMPARE(lineAt(line), QByteArray(box) + '\r');
        for (const Table &table : Tables)
            for (const auto &[field, line] : table.cells)
                QCOMPARE(lineAt(line), QByteArray(field) + '\r');
    }

    // A value from a file of another origin may hold a CR; typing into its
    // box keeps the whole value, Save writes it back with the keys typed, and
    // the typing can still be undone.
    void typingKeepsALoadedCarriageReturn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FakeDialogs dialogs;
        Form1 form(dialogs);
        switchOn(form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        press(form.control("Image8")); // Stats

        const QString path = dir.filePath("record");
        dialogs.answers.enqueue(path);
        press(form.control("Label2"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QList<QByteArray> lines = file.readAll().split('\n');
        lines[1] = "Ab\rCd\r"; // Name
        file.resize(0);
        file.write(lines.join('\n'));
        file.close();
        form.loaddata();
        QWidget *name = form.control("Text5");
        QCOMPARE(boxText(name), QString("Ab\rCd"));

        press(name);
        QTest::keyClick(form.windowHandle(), Qt::Key_End);
        QTest::keyClick(form.windowHandle(), 'X');
        QTest::keyClick(form.windowHandle(), 'Y');
        QCOMPARE(boxText(name), QString("Ab\rCdXY"));

        press(form.control("Label2"));
        QCOMPARE(dialogs.messages, QStringList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().split('\n').at(1), QByteArray("Ab\rCdXY\r"));

        QCOMPARE(QApplication::focusWidget(), name);
        QTest::keyClick(form.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boxText(name), QString("Ab\rCd"));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    applyKeltabLook(app);
    TestRecordBoxes test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_record_boxes.moc"
