#pragma once

#include "dice/RandomSource.h"

#include <QList>

#include <initializer_list>

// Hands out the fractions it was given, in order, and counts every draw.
// Once they run out it hands out whenEmpty (face 1, which ends any die) and
// counts the draw as overdrawn, so a test sees a roll that took too many.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> fractions) : m_script(fractions) {}

    // The fraction in the middle of a face's sixth of [0, 1).
    static double fractionFor(int face) { return (face - 0.5) / 6.0; }

    static ScriptedRandom ofFaces(const QList<int> &faces)
    {
        ScriptedRandom random;
        random.appendFaces(faces);
        return random;
    }

    void appendFaces(const QList<int> &faces)
    {
        for (const int face : faces)
            m_script.append(fractionFor(face));
    }

    double nextFraction() override
    {
        ++drawn;
        if (m_next < m_script.size())
            return m_script.at(m_next++);
        ++overdrawn;
        return whenEmpty;
    }

    qsizetype remaining() const { return m_script.size() - m_next; }

    qsizetype drawn = 0;
    qsizetype overdrawn = 0;
    double whenEmpty = 0.0;

private:
    QList<double> m_script;
    qsizetype m_next = 0;
};
