// Times a roll of a million dice, of each kind, beside drawing the same
// number of fractions from the same kind of source with no roll around them.
// Run a Release build: bench_dice [repetitions]

#include "Benchmark.h"
#include "dice/DiceRoller.h"
#include "dice/RandomSource.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts what a roll draws, so the bare draws can match it.
class CountingSource final : public RandomSource
{
public:
    double nextFraction() override
    {
        ++drawn;
        return m_source.nextFraction();
    }

    long long drawn = 0;

private:
    MersenneRandomSource m_source;
};

void report(const char *what, long long fractions, const Timing &timing)
{
    std::printf("%-36s %9lld fractions  best %8.3f ms  median %8.3f ms\n", what, fractions,
                timing.bestMs, timing.medianMs);
}

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const QString million = QStringLiteral("1000000");
    volatile double sink = 0; // keeps the bare draws from being optimised away

    CountingSource source;
    DiceRoller roller(source);

    source.drawn = 0;
    const Timing success = measure(repetitions, [&] {
        sink = sink + roller.successTest(million, QStringLiteral("4"))->size();
    });
    const long long successFractions = source.drawn / repetitions;

    source.drawn = 0;
    const Timing initiative = measure(repetitions, [&] {
        sink = sink + roller.initiativeRoll(million, QStringLiteral("5"))->size();
    });
    const long long initiativeFractions = source.drawn / repetitions;

    MersenneRandomSource bare;
    RandomSource &bareSource = bare; // through the interface, as the roller draws
    auto draw = [&](long long count) {
        return [&bareSource, &sink, count] {
            double sum = 0;
            for (long long i = 0; i < count; ++i)
                sum += bareSource.nextFraction();
            sink = sink + sum;
        };
    };
    const Timing bareMillion = measure(repetitions, draw(1'000'000));
    const Timing bareSuccess = measure(repetitions, draw(successFractions));

    std::printf("%d repetitions each\n", repetitions);
    report("success test, 1,000,000 dice", successFractions, success);
    report("initiative roll, 1,000,000 dice", initiativeFractions, initiative);
    report("fractions alone (1,000,000)", 1'000'000, bareMillion);
    report("fractions alone (as success test)", successFractions, bareSuccess);
    return 0;
}
