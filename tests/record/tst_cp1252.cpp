/*
 * Tests the code page conversions fromCp1252 and toCp1252 as Qt data-driven tests: every byte
 * going to a character and back, chosen bytes against the characters they stand for, and how text
 * the code page cannot hold becomes '?' with a count of replacements. Each _data slot fills the
 * rows that the slot of the same name fetches with QFETCH.
 */
#include "record/Cp1252.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteComesBack();
    void letters_data();
    void letters();
    void unmappable_data();
    void unmappable();
};

void TestCp1252::everyByteComesBack()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = fromCp1252(all);
    QCOMPARE(text.size(), 256);
    // A set of 256 distinct characters shows that no two bytes share a character, which is what
    // lets toCp1252 turn every one back into its own byte.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    // Starts at -1 so that a call which never writes the count fails the comparison with 0.
    int unmappable = -1;
    QCOMPARE(toCp1252(text, &unmappable), all);
    QCOMPARE(unmappable, 0);
}

void TestCp1252::letters_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");

    // The record markers are letters of this code page.
    QTest::newRow("200 È") << 0xC8 << 0x00C8;
    QTest::newRow("201 É") << 0xC9 << 0x00C9;
    QTest::newRow("202 Ê") << 0xCA << 0x00CA;
    QTest::newRow("203 Ë") << 0xCB << 0x00CB;
    QTest::newRow("204 Ì") << 0xCC << 0x00CC;
    QTest::newRow("230 æ") << 0xE6 << 0x00E6;
    QTest::newRow("231 ç") << 0xE7 << 0x00E7;
    // Where it differs from Latin-1.
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("left double quote") << 0x93 << 0x201C;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    // The five bytes it leaves unassigned.
    QTest::newRow("unassigned 0x81") << 0x81 << 0x0081;
    QTest::newRow("unassigned 0x8D") << 0x8D << 0x008D;
    QTest::newRow("unassigned 0x8F") << 0x8F << 0x008F;
    QTest::newRow("unassigned 0x90") << 0x90 << 0x0090;
    QTest::newRow("unassigned 0x9D") << 0x9D << 0x009D;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
    QTest::newRow("NUL") << 0x00 << 0x0000;
    QTest::newRow("DEL") << 0x7F << 0x007F;
}

void TestCp1252::letters()
{
    QFETCH(int, byte);
    QFETCH(int, character);
    const QByteArray bytes(1, char(byte));
    const QString text{QChar(char16_t(character))};
    QCOMPARE(fromCp1252(bytes), text);
    QCOMPARE(toCp1252(text), bytes);
}

void TestCp1252::unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");

    QTest::newRow("all mappable") << u"Zoë € Œuvre"_s << QByteArray("Zo\xEB \x80 \x8Cuvre") << 0;
    QTest::newRow("Greek letter") << u"Ωmega"_s << QByteArray("?mega") << 1;
    // U+0080 is the Latin-1 reading of byte 0x80, but here 0x80 stands for the euro sign, so no
    // byte gives U+0080 and it is replaced.
    QTest::newRow("Latin-1 control the code page lacks") << QString(QChar(0x0080)) << QByteArray("?") << 1;
    // Each emoji is a surrogate pair, two UTF-16 units, yet it yields one '?' and counts once:
    // four characters give four bytes.
    QTest::newRow("outside the basic plane, one ? per character")
        << u"a\U0001F600b\U0001D11E"_s << QByteArray("a?b?") << 2;
    QTest::newRow("several") << u"中文 ok"_s << QByteArray("?? ok") << 2;
    QTest::newRow("lone high surrogate") << (u"a"_s + QChar(0xD800) + u"b"_s) << QByteArray("a?b") << 1;
    QTest::newRow("lone high surrogate at the end") << (u"a"_s + QChar(0xD83D)) << QByteArray("a?") << 1;
    QTest::newRow("lone low surrogate") << (QString(QChar(0xDC00)) + u"b"_s) << QByteArray("?b") << 1;
    // The first high surrogate is followed by another high surrogate, so it stands alone and gives
    // one '?'; the pair after it is one character and gives the second.
    QTest::newRow("two high surrogates, then a pair")
        << (QString(QChar(0xD800)) + u"\U0001F600"_s) << QByteArray("??") << 2;
}

void TestCp1252::unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    int unmappable = -1;
    QCOMPARE(toCp1252(text, &unmappable), bytes);
    QCOMPARE(unmappable, count);
    // Without the count pointer the bytes must come out the same.
    QCOMPARE(toCp1252(text), bytes);
}

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
