// The folders under src/ are layers: the controls at the bottom, the record,
// the tables and the dice above them, the window on top. This test reads
// every include under src/ that names a file of src/, in quotes or in angle
// brackets, and fails, naming the file and line, when one runs against that
// order.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>

namespace {

// The folders each folder may include from. A folder that is not listed
// may include nothing: a new folder needs its place here first.
const std::map<QString, std::set<QString>> &allowedIncludes()
{
    static const std::map<QString, std::set<QString>> rules = {
        {"controls", {"controls"}},
        {"record", {"controls", "record"}},
        {"tables", {"controls", "record", "tables"}},
        {"dice", {"controls", "dice"}},
        {"shell", {"controls", "record", "tables", "dice", "shell"}},
    };
    return rules;
}

// Whether a file in folder may include the quoted path included
// ("record/RecordTable.h"). A quoted include always names its folder.
bool mayInclude(const QString &folder, const QString &included)
{
    const qsizetype slash = included.indexOf(u'/');
    if (slash <= 0)
        return false;
    const auto rule = allowedIncludes().find(folder);
    return rule != allowedIncludes().end() && rule->second.count(included.left(slash)) > 0;
}

// The path that an include line names when it names a file of src/, else
// the empty text. A quoted include always does; one in angle brackets when
// its first folder is one of src/ (src/ is on the include path), and not
// for Qt's or the system's headers.
QString includedSource(const QString &line, const std::set<QString> &sourceFolders)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*(?:\"([^\"]+)\"|<([^>]+)>)"));
    const QRegularExpressionMatch match = include.match(line);
    if (!match.hasMatch())
        return {};
    if (match.hasCaptured(1))
        return match.captured(1);
    const QString angled = match.captured(2);
    return sourceFolders.count(angled.section(u'/', 0, 0)) ? angled : QString();
}

QString sourceDir()
{
    return qEnvironmentVariable("KELTAB_SOURCE_DIR") + QStringLiteral("/src");
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("included");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("controls on itself") << "controls" << "controls/Frame.h" << true;
        QTest::newRow("controls on the record") << "controls" << "record/RecordTable.h" << false;
        QTest::newRow("controls on the window") << "controls" << "shell/Form1.h" << false;
        QTest::newRow("record on controls") << "record" << "controls/Dialogs.h" << true;
        QTest::newRow("record on the tables") << "record" << "tables/TableRows.h" << false;
        QTest::newRow("record on the window") << "record" << "shell/Form1.h" << false;
        QTest::newRow("tables on the record") << "tables" << "record/RecordTable.h" << true;
        QTest::newRow("tables on the dice") << "tables" << "dice/DiceRoller.h" << false;
        QTest::newRow("tables on the window") << "tables" << "shell/Form1.h" << false;
        QTest::newRow("dice on controls") << "dice" << "controls/FindControl.h" << true;
        QTest::newRow("dice on the record") << "dice" << "record/RecordFile.h" << false;
        QTest::newRow("window on every subsystem") << "shell" << "tables/RecordTableEditor.h" << true;
        QTest::newRow("no folder named") << "record" << "RecordFile.h" << false;
        QTest::newRow("unknown folder") << "widgets" << "controls/Frame.h" << false;
    }

    void rules()
    {
        QFETCH(QString, folder);
        QFETCH(QString, included);
        QFETCH(bool, allowed);
        QCOMPARE(mayInclude(folder, included), allowed);
    }

    void includeLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("included");

        QTest::newRow("quoted") << "#include \"record/RecordFile.h\"" << "record/RecordFile.h";
        QTest::newRow("quoted, spaced") << "  #  include   \"dice/DiceRoller.h\"" << "dice/DiceRoller.h";
        QTest::newRow("quoted without a folder") << "#include \"RecordFile.h\"" << "RecordFile.h";
        QTest::newRow("angled, a folder of src") << "#include <record/RecordFile.h>" << "record/RecordFile.h";
        QTest::newRow("angled, spaced") << " # include <shell/Form1.h>" << "shell/Form1.h";
        QTest::newRow("Qt header") << "#include <QWidget>" << "";
        QTest::newRow("Qt header with its module") << "#include <QtWidgets/QWidget>" << "";
        QTest::newRow("standard header") << "#include <charconv>" << "";
        QTest::newRow("system header in a folder") << "#include <sys/stat.h>" << "";
        QTest::newRow("a comment") << "// #include <record/RecordFile.h>" << "";
    }

    void includeLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, included);
        const std::set<QString> sourceFolders{"controls", "dice", "record", "shell", "tables"};
        QCOMPARE(includedSource(line, sourceFolders), included);
    }

    void sourceTree()
    {
        const QDir src(sourceDir());
        QVERIFY2(src.exists(), qPrintable(src.path()));
        std::set<QString> sourceFolders;
        for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sourceFolders.insert(folder);

        std::set<QString> foldersSeen;
        QStringList breaches;
        QDirIterator files(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = src.relativeFilePath(path);
            const QString folder = relative.section(u'/', 0, 0);
            foldersSeen.insert(folder);

            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
            int lineNumber = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++lineNumber;
                const QString included = includedSource(line, sourceFolders);
                if (!included.isEmpty() && !mayInclude(folder, included))
                    breaches << QStringLiteral("src/%1:%2 includes %3").arg(relative).arg(lineNumber).arg(included);
            }
        }
        // Every layer was read, so an empty list of breaches means something.
        for (const auto &[folder, allowed] : allowedIncludes())
            QVERIFY2(foldersSeen.count(folder), qPrintable(QStringLiteral("no files in src/") + folder));
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
