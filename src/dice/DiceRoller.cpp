/*
 * Turns the Roll section's box texts into result lines: both rolls read their dice count through
 * diceCount, draw one face per fraction from the shared random source, and format the count or
 * total with formatNumber.
 */
#include "dice/DiceRoller.h"

#include "dice/NumberFormat.h"
#include "dice/NumberText.h"
#include "dice/RandomSource.h"

#include <cmath>

std::optional<qint64> DiceRoller::diceCount(const QString &diceText)
{
    const double number = leadingNumber(diceText);
    if (!std::isfinite(number))
        return std::nullopt;
    // Zero, a fraction below one, or a negative number rolls no dice.
    if (number < 1)
        return 0;
    // 1000000.5 still asks for a million dice, as 2.7 asks for two.
    const double whole = std::floor(number);
    if (whole > double(MaxDice))
        return std::nullopt;
    return qint64(whole);
}

std::optional<QString> DiceRoller::successTest(const QString &diceText, const QString &targetText)
{
    const std::optional<qint64> dice = diceCount(diceText);
    if (!dice)
        return std::nullopt;
    // A target box without a number reads 0, so every die succeeds.
    const double target = leadingNumber(targetText);

    qint64 successes = 0;
    for (qint64 die = 0; die < *dice; ++die) {
        int face = nextFace();
        qint64 total = face;
        // A run of sixes extends one die: 6, 6, 3 totals 15.
        while (face == 6) {
            face = nextFace();
            total += face;
        }
        if (double(total) >= target)
            ++successes;
    }
    return QStringLiteral("Sucesses: ") + formatNumber(double(successes));
}

std::optional<QString> DiceRoller::initiativeRoll(const QString &diceText, const QString &reactionText)
{
    const std::optional<qint64> dice = diceCount(diceText);
    if (!dice)
        return std::nullopt;

    double total = 0;
    for (qint64 die = 0; die < *dice; ++die)
        total += nextFace();
    total += leadingNumber(reactionText);
    return QStringLiteral("Initiative: ") + formatNumber(total);
}
