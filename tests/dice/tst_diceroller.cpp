/*
 * Checks DiceRoller against a ScriptedRandom that hands out chosen faces, so each expected line
 * can be traced by hand. faceFor and fractionFromBits are tested alone as the two steps from raw
 * bits to a face. successTest and initiativeRoll take text inputs, and every row also requires
 * that exactly the scripted faces are drawn. Refused rolls must draw nothing, a million dice must
 * still be rolled, and one roller must keep drawing where its last call stopped.
 */
#include "dice/DiceRoller.h"
#include "dice/RandomSource.h"
#include "support/ScriptedRandom.h"

#include <QTest>

#include <cmath>
#include <limits>

using Faces = QList<int>;

namespace {

// QCOMPARE shows no std::optional; a refused roll reads as "(refused)".
QString lineOf(const std::optional<QString> &line)
{
    return line.value_or(QStringLiteral("(refused)"));
}

} // namespace

class TestDiceRoller : public QObject
{
    Q_OBJECT

private slots:
    void faceFor_data();
    void faceFor();
    void fractionFromBits_data();
    void fractionFromBits();

    void successTest_data();
    void successTest();
    void initiativeRoll_data();
    void initiativeRoll();

    void refused_data();
    void refused();
    void millionDiceAreRolled_data();
    void millionDiceAreRolled();

    void secondRollContinuesTheSequence();
};

// The rows fix the mapping as floor(fraction × 6) + 1 over [0, 1): each sixth's edge goes up a
// face and the double just below stays down. So 0.5 gives 3 + 1 = 4, and the largest double below
// 1 gives 6, never 7.
void TestDiceRoller::faceFor_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("face");

    const double sixth = 1.0 / 6;
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("just below 1/6") << std::nextafter(sixth, 0.0) << 1;
    // The double nearest 1/6 lies a little below it, but times 6 it rounds to 1.0.
    QTest::newRow("1/6") << sixth << 2;
    QTest::newRow("1/2") << 0.5 << 4;
    QTest::newRow("just below 4/6") << std::nextafter(4.0 / 6, 0.0) << 4;
    QTest::newRow("5/6") << 5.0 / 6 << 6;
    QTest::newRow("largest double below 1") << std::nextafter(1.0, 0.0) << 6;
}

void TestDiceRoller::faceFor()
{
    QFETCH(double, fraction);
    QFETCH(int, face);

    QCOMPARE(DiceRoller::faceFor(fraction), face);
}

// The rows fix the result as the top 53 of the 64 bits times 2^-53. 0x7FF lies wholly in the 11
// dropped bits and gives 0, and 1 << 11 is the lowest kept bit, giving 2^-53. All ones give 1 −
// 2^-53, so the result stays in the range faceFor takes.
void TestDiceRoller::fractionFromBits_data()
{
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<double>("fraction");

    QTest::newRow("zero") << quint64(0) << 0.0;
    QTest::newRow("low bits are dropped") << quint64(0x7FF) << 0.0;
    QTest::newRow("smallest step") << (quint64(1) << 11) << std::ldexp(1.0, -53);
    QTest::newRow("half") << (quint64(1) << 63) << 0.5;
    QTest::newRow("all ones stay below 1") << ~quint64(0) << std::nextafter(1.0, 0.0);
}

void TestDiceRoller::fractionFromBits()
{
    QFETCH(quint64, bits);
    QFETCH(double, fraction);

    QCOMPARE(MersenneRandomSource::fractionFromBits(bits), fraction);
}

// Each row scripts the faces the roll must draw, all of them and no more.
void TestDiceRoller::successTest_data()
{
    QTest::addColumn<QString>("dice");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Faces>("faces");
    QTest::addColumn<QString>("line");

    // A die showing 6 is rolled again with its faces summed until a face below 6, and it succeeds
    // when that total reaches the target. So 6, 6, 3 totals 15, which meets 15 and misses 16.
    QTest::newRow("die 6, 6, 3 reaches 15") << "1" << "15" << Faces{6, 6, 3} << "Sucesses:  1";
    QTest::newRow("die 6, 6, 3 misses 16") << "1" << "16" << Faces{6, 6, 3} << "Sucesses:  0";
    QTest::newRow("long run of sixes") << "1" << "31" << Faces{6, 6, 6, 6, 6, 1} << "Sucesses:  1";

    // Totals 5, 7, 14, 3: no total is a multiple of 6.
    const Faces mixed{5, 6, 1, 6, 6, 2, 3};
    // Each target falls between two totals, so the counts show that a total succeeds exactly when
    // it is at least the target: 6 and 7 keep 7 and 14, 12 and 13 keep 14 alone, and 15 keeps
    // none.
    QTest::newRow("target 6") << "4" << "6" << mixed << "Sucesses:  2";
    QTest::newRow("target 7") << "4" << "7" << mixed << "Sucesses:  2";
    QTest::newRow("target 12") << "4" << "12" << mixed << "Sucesses:  1";
    QTest::newRow("target 13") << "4" << "13" << mixed << "Sucesses:  1";
    QTest::newRow("target 15") << "4" << "15" << mixed << "Sucesses:  0";

    // A total equal to the target succeeds, and fractions compare as numbers. With 4 and 5, target
    // 4.5 passes only the 5; with 1 and 2, target 1.5 passes only the 2.
    QTest::newRow("target equal to the total") << "2" << "5" << Faces{4, 5} << "Sucesses:  1";
    QTest::newRow("target 4.5") << "2" << "4.5" << Faces{4, 5} << "Sucesses:  1";
    QTest::newRow("target 1.5 fails a 1") << "2" << "1.5" << Faces{1, 2} << "Sucesses:  1";

    const Faces ones{1, 1, 1};
    // A target that is empty, not a number, or at most 1 lets every die succeed.
    QTest::newRow("target empty") << "3" << "" << ones << "Sucesses:  3";
    QTest::newRow("target 1") << "3" << "1" << ones << "Sucesses:  3";
    QTest::newRow("target 0.5") << "3" << "0.5" << ones << "Sucesses:  3";
    QTest::newRow("target negative") << "3" << "-2" << ones << "Sucesses:  3";
    QTest::newRow("target letters") << "3" << "high" << ones << "Sucesses:  3";
    // A target of 1e400 leaves every total short while sixes still roll again (6, then 5), and
    // −1e400 passes both dice.
    QTest::newRow("target too large") << "2" << "1e400" << Faces{6, 5, 4} << "Sucesses:  0";
    QTest::newRow("target too large, negative") << "2" << "-1e400" << Faces{1, 2} << "Sucesses:  2";

    // The count is read from the leading number and cut to its whole part: 2.7 rolls two and "3
    // dice" three. The empty face lists make drawn prove that 0.9, 0, negatives, letters and empty
    // text roll none.
    QTest::newRow("2.7 dice roll two") << "2.7" << "" << Faces{1, 2} << "Sucesses:  2";
    QTest::newRow("1 die") << "1" << "" << Faces{3} << "Sucesses:  1";
    QTest::newRow("3 dice, text after") << "3 dice" << "4" << Faces{4, 3, 5} << "Sucesses:  2";
    QTest::newRow("0.9 dice") << "0.9" << "" << Faces{} << "Sucesses:  0";
    QTest::newRow("0 dice") << "0" << "" << Faces{} << "Sucesses:  0";
    QTest::newRow("negative dice") << "-3" << "" << Faces{} << "Sucesses:  0";
    QTest::newRow("letters for dice") << "many" << "" << Faces{} << "Sucesses:  0";
    QTest::newRow("all empty") << "" << "" << Faces{} << "Sucesses:  0";
}

void TestDiceRoller::successTest()
{
    QFETCH(QString, dice);
    QFETCH(QString, target);
    QFETCH(Faces, faces);
    QFETCH(QString, line);

    ScriptedRandom random = ScriptedRandom::ofFaces(faces);
    DiceRoller roller(random);

    QCOMPARE(lineOf(roller.successTest(dice, target)), QString(line));
    QCOMPARE(random.drawn, faces.size());
    QCOMPARE(random.overdrawn, 0);
}

void TestDiceRoller::initiativeRoll_data()
{
    QTest::addColumn<QString>("dice");
    QTest::addColumn<QString>("reaction");
    QTest::addColumn<Faces>("faces");
    QTest::addColumn<QString>("line");

    // Initiative sums the faces without rolling sixes again and adds the reaction, which is read
    // from its leading number with a plus sign or trailing text allowed.
    QTest::newRow("sixes are not rolled again") << "3" << "" << Faces{6, 6, 6} << "Initiative:  18";
    QTest::newRow("plus reaction") << "2" << "5" << Faces{2, 3} << "Initiative:  10";
    QTest::newRow("reaction with a plus sign") << "1" << "+4" << Faces{3} << "Initiative:  7";
    QTest::newRow("reaction with text after") << "1" << "2 (wired)" << Faces{1} << "Initiative:  3";
    // A result below 0 follows one blank and its minus (2 + 3 − 10 gives "-5"), while 0 or more
    // follows two blanks.
    QTest::newRow("negative reaction beyond the faces")
        << "2" << "-10" << Faces{2, 3} << "Initiative: -5";
    QTest::newRow("reaction cancels the faces") << "1" << "-3" << Faces{3} << "Initiative:  0";
    QTest::newRow("fractional reaction") << "1" << "2.5" << Faces{1} << "Initiative:  3.5";
    QTest::newRow("negative fraction, no dice") << "0" << "-.25" << Faces{} << "Initiative: -0.25";
    QTest::newRow("2.7 dice roll two") << "2.7" << "" << Faces{4, 5} << "Initiative:  9";
    // Sixteen digits must print in plain digits, not exponent form, and an out-of-range reaction
    // prints as inf or -inf.
    QTest::newRow("sixteen-digit reaction in digits")
        << "0" << "1234567890123450" << Faces{} << "Initiative:  1234567890123450";
    QTest::newRow("reaction too large") << "1" << "1e400" << Faces{2} << "Initiative:  inf";
    QTest::newRow("reaction too large, negative")
        << "1" << "-1e400" << Faces{2} << "Initiative: -inf";
    QTest::newRow("all empty") << "" << "" << Faces{} << "Initiative:  0";
}

void TestDiceRoller::initiativeRoll()
{
    QFETCH(QString, dice);
    QFETCH(QString, reaction);
    QFETCH(Faces, faces);
    QFETCH(QString, line);

    ScriptedRandom random = ScriptedRandom::ofFaces(faces);
    DiceRoller roller(random);

    QCOMPARE(lineOf(roller.initiativeRoll(dice, reaction)), QString(line));
    QCOMPARE(random.drawn, faces.size());
    QCOMPARE(random.overdrawn, 0);
}

void TestDiceRoller::refused_data()
{
    QTest::addColumn<QString>("dice");

    // More than a million dice refuse both rolls, also through an exponent or an infinity of
    // either sign, whereas "-3" only rolled none.
    QTest::newRow("one more than a million") << "1000001";
    QTest::newRow("exponent") << "2e6";
    QTest::newRow("far too many") << "1e18";
    QTest::newRow("infinite") << "1e400";
    QTest::newRow("infinite, negative") << "-1e400";
}

void TestDiceRoller::refused()
{
    QFETCH(QString, dice);

    // The script is empty, so drawn staying 0 shows that the count is refused before any draw.
    ScriptedRandom random;
    DiceRoller roller(random);

    QCOMPARE(lineOf(roller.successTest(dice, "4")), QString("(refused)"));
    QCOMPARE(lineOf(roller.initiativeRoll(dice, "5")), QString("(refused)"));
    QCOMPARE(random.drawn, 0);
}

void TestDiceRoller::millionDiceAreRolled_data()
{
    QTest::addColumn<QString>("dice");

    QTest::newRow("a million") << "1000000";
    QTest::newRow("a million and a fraction") << "1000000.9";
}

void TestDiceRoller::millionDiceAreRolled()
{
    QFETCH(QString, dice);

    ScriptedRandom random;
    // Every draw past the empty script shows a 2, so all million dice meet target 2. Initiative
    // gives 2 × 1,000,000 − 1 = 1,999,999, and drawn, never reset, adds up both rolls.
    random.whenEmpty = ScriptedRandom::fractionFor(2);
    DiceRoller roller(random);

    QCOMPARE(lineOf(roller.successTest(dice, "2")), QString("Sucesses:  1000000"));
    QCOMPARE(random.drawn, 1'000'000);
    QCOMPARE(lineOf(roller.initiativeRoll(dice, "-1")), QString("Initiative:  1999999"));
    QCOMPARE(random.drawn, 2'000'000);
}

void TestDiceRoller::secondRollContinuesTheSequence()
{
    // A roll that began again from the start would see 6, 6, 1 once more.
    ScriptedRandom random = ScriptedRandom::ofFaces({6, 6, 1, 3, 5, 4});
    DiceRoller roller(random);

    // The first die draws 6, 6, 1 for 13 and the second draws 3, four faces in all. The next roll
    // sees 5 against 6, and the initiative roll takes the final 4.
    QCOMPARE(lineOf(roller.successTest("2", "13")), QString("Sucesses:  1"));
    QCOMPARE(random.drawn, 4);
    QCOMPARE(lineOf(roller.successTest("1", "6")), QString("Sucesses:  0"));
    QCOMPARE(lineOf(roller.initiativeRoll("1", "")), QString("Initiative:  4"));
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(random.overdrawn, 0);
}

QTEST_APPLESS_MAIN(TestDiceRoller)
#include "tst_diceroller.moc"
