#pragma once

#include "dice/RandomSource.h"

#include <QString>

#include <optional>

// The Roll section's two kinds of roll, on the texts of its input boxes.
// Each returns the new text of the result line, or nothing when the roll is
// refused: more dice than MaxDice, or a number of dice that is not finite.
// A refused roll draws no fraction.
class DiceRoller
{
public:
    // A million dice take a few milliseconds; without a bound a typed 1e18
    // would hang the program, since every die takes at least one fraction.
    static constexpr qint64 MaxDice = 1'000'000;

    explicit DiceRoller(RandomSource &random) : m_random(random) {}

    // Every 6 is rolled again and added; a die whose total reaches the
    // target (compared as reals) is one success. "Sucesses: " and the count.
    std::optional<QString> successTest(const QString &diceText, const QString &targetText);

    // One face per die, no reroll, plus the reaction. "Initiative: " and the total.
    std::optional<QString> initiativeRoll(const QString &diceText, const QString &reactionText);

    // The face a fraction in [0, 1) gives: 1 to 6.
    static int faceFor(double fraction) { return int(fraction * 6.0) + 1; }

private:
    static std::optional<qint64> diceCount(const QString &diceText);
    int nextFace() { return faceFor(m_random.nextFraction()); }

    RandomSource &m_random;
};
