/*
 * Data-driven tests of two free functions of the dice code, leadingNumber and formatNumber.
 * leadingNumber must read a number from the start of a text: after blanks and tabs, an optional
 * sign, digits with at most one period, and an exponent only when digits follow it, giving 0 when
 * no digits come, 0 for names such as inf or nan, plus or minus infinity on overflow and 0 on
 * underflow. formatNumber must put a space or minus sign first, write whole values with all their
 * digits, and write others in at most fifteen significant digits, switching to an exponent for
 * tiny values and large fractions. The test needs no application object, hence QTEST_APPLESS_MAIN.
 */
#include "dice/NumberFormat.h"
#include "dice/NumberText.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestDiceNumbers : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void formatNumber_data();
    void formatNumber();
};

void TestDiceNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("leading blanks and tab") << " \t 7" << 7.0;
    QTest::newRow("word after a blank") << "3 dice" << 3.0;
    QTest::newRow("letters right after") << "12abc" << 12.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("fraction") << "2.7" << 2.7;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("plus sign") << "+4" << 4.0;
    QTest::newRow("period first") << ".5" << 0.5;
    QTest::newRow("negative period first") << "-.5" << -0.5;
    QTest::newRow("period last") << "5." << 5.0;
    QTest::newRow("second period ends it") << "1.2.3" << 1.2;
    QTest::newRow("blank inside ends it") << "1 000" << 1.0;
    // A blank between sign and digits leaves no number.
    QTest::newRow("blank after sign") << "- 1" << 0.0;
    QTest::newRow("exponent") << "1e2" << 100.0;
    QTest::newRow("capital exponent") << "1E2" << 100.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("signed exponent") << "1e+2" << 100.0;
    QTest::newRow("fraction and exponent") << "2.5e1x" << 25.0;
    // An e with no digits after it, signed or not, is not part of the number, so only the mantissa
    // is read.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
    QTest::newRow("exponent then letter") << "3ex" << 3.0;
    QTest::newRow("letters first") << "abc 5" << 0.0;
    QTest::newRow("lone period") << "." << 0.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0;
    // A period with no digits is no mantissa, so the exponent counts for nothing.
    QTest::newRow("period then exponent") << ".e5" << 0.0;
    // Names that strtod accepts, such as inf and nan, read as 0 here.
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("negative inf") << "-inf" << 0.0;
    QTest::newRow("Infinity") << "Infinity" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    // Hexadecimal is not read; only the leading 0 counts.
    QTest::newRow("hexadecimal") << "0x10" << 0.0;
    // A digit outside ASCII is no digit.
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\xEF\xBC\x91") << 0.0;
    QTest::newRow("too large") << "1e400" << inf;
    QTest::newRow("too large, negative") << "-1e400" << -inf;
    // A 1 and 400 zeros is 10^400, beyond the largest double, so it overflows to infinity.
    QTest::newRow("too many digits") << "1" + QString(400, u'0') << inf;
    QTest::newRow("huge exponent") << "1e99999999999999999999" << inf;
    QTest::newRow("too small") << "1e-400" << 0.0;
    QTest::newRow("huge negative exponent") << "1e-99999999999999999999" << 0.0;
    // Here the digits give 10^-401 and the exponent lifts it only to 10^-351, still below the
    // smallest double, so 0; the next row gives 10^400 times 10^-50, 10^350, still above the
    // largest, so infinity. The digit count and exponent must be combined before judging range.
    QTest::newRow("too small despite a positive exponent")
        << "0." + QString(400, u'0') + "1e+50" << 0.0;
    QTest::newRow("too large despite a negative exponent")
        << "1" + QString(400, u'0') + "e-50" << inf;
}

void TestDiceNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    // The global qualifier reaches the free function, which the slot of the same name hides inside
    // the class.
    const double actual = ::leadingNumber(text);
    // The comparison is exact, and a failure prints the value read with 17 significant digits,
    // enough to show a near miss.
    QVERIFY2(actual == expected,
             qPrintable(QStringLiteral("read %1").arg(actual, 0, 'g', 17)));
}

void TestDiceNumbers::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("zero") << 0.0 << " 0";
    // Negative zero prints as plain zero, without a minus.
    QTest::newRow("negative zero") << -0.0 << " 0";
    QTest::newRow("whole") << 7.0 << " 7";
    QTest::newRow("a million") << 1000000.0 << " 1000000";
    QTest::newRow("negative whole") << -5.0 << "-5";
    QTest::newRow("fraction") << 3.5 << " 3.5";
    QTest::newRow("fraction below 1") << 0.5 << " 0.5";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    // Any binary error in the sum lies beyond fifteen significant digits and is dropped.
    QTest::newRow("binary noise dropped") << 3 + 2.1 << " 5.1";
    QTest::newRow("fifteen digits") << 1.0 / 3 << " 0.333333333333333";
    QTest::newRow("largest without exponent") << 999999999999999.0 << " 999999999999999";
    // A whole value from 10^15 up is still written in full digits, unlike 1e15 + 0.5 further down,
    // which takes an exponent.
    QTest::newRow("whole from 1e15 in digits") << 1e15 << " 1000000000000000";
    QTest::newRow("whole with sixteen digits") << 1234567890123450.0 << " 1234567890123450";
    // Past 2^53 not every whole number is a double; the ones that are are still written exactly.
    QTest::newRow("2^53") << 9007199254740992.0 << " 9007199254740992";
    QTest::newRow("-2^53") << -9007199254740992.0 << "-9007199254740992";
    QTest::newRow("2^53 + 2") << 9007199254740994.0 << " 9007199254740994";
    QTest::newRow("-2^54") << -18014398509481984.0 << "-18014398509481984";
    QTest::newRow("10^20") << 1e20 << " 100000000000000000000";
    QTest::newRow("large negative whole") << -1.5e20 << "-150000000000000000000";
    // 10^300 is no double: the nearest one is written with all its digits.
    QTest::newRow("10^300")
        << 1e300
        << " 1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447"
           "864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090"
           "059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865"
           "459400540160";
    // Likewise every digit of the largest double is written.
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max()
        << " 1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327"
           "668781715404589535143824642343213268894641827684675467035375169860499105765512820762454900903893"
           "289440758685084551339423045832369032229481658085593321233482747978262041447231687381771809192998"
           "81250404026184124858368";
    QTest::newRow("fraction from 1e15 takes an exponent") << 1e15 + 0.5 << " 1e+15";
    QTest::newRow("half") << 2.5 << " 2.5";
    QTest::newRow("negative half") << -3.5 << "-3.5";
    QTest::newRow("smallest without exponent") << 0.0001 << " 0.0001";
    // Values below 0.0001 take an exponent, as printf's %g does, with at least two exponent
    // digits.
    QTest::newRow("small") << 0.00001 << " 1e-05";
    QTest::newRow("infinity") << inf << " inf";
    QTest::newRow("negative infinity") << -inf << "-inf";
}

void TestDiceNumbers::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    // Again the qualifier reaches the free function rather than this slot.
    QCOMPARE(::formatNumber(value), expected);
}

QTEST_APPLESS_MAIN(TestDiceNumbers)
#include "tst_dicenumbers.moc"
