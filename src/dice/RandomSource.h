#pragma once

#include <cstdint>
#include <random>

// Fractions in [0, 1). The program holds one source for its whole run; the
// dice roller draws from it and never seeds or resets it, so successive
// rolls continue one sequence. Tests put a scripted source in its place.
class RandomSource
{
public:
    virtual ~RandomSource();
    virtual double nextFraction() = 0;
};

class MersenneRandomSource final : public RandomSource
{
public:
    // Seeded once, here, from std::random_device.
    MersenneRandomSource();

    double nextFraction() override;

    // The top 53 bits of a 64-bit draw as a fraction: every double it gives
    // is exact and below 1.0 (std::generate_canonical may round up to 1.0).
    static double fractionFromBits(std::uint64_t bits)
    {
        return double(bits >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 m_engine;
};
