// The folders under src/ are layers: the controls at the bottom, the record,
// the tables and the dice above them, the window on top. This test reads
// every quoted include under src/ and fails, naming the file and line, when
// one runs against that order.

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
        QTest::newRow("dice on controls") << "dice" << "controls/RandomSource.h" << true;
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

    void sourceTree()
    {
        const QDir src(sourceDir());
        QVERIFY2(src.exists(), qPrintable(src.path()));
        static const QRegularExpression quotedInclude(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));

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
                const QRegularExpressionMatch match = quotedInclude.match(line);
                if (match.hasMatch() && !mayInclude(folder, match.captured(1)))
                    breaches << QStringLiteral("src/%1:%2 includes \"%3\"")
                                    .arg(relative)
                                    .arg(lineNumber)
                                    .arg(match.captured(1));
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
