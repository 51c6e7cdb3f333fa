#include "dice/RandomSource.h"

RandomSource::~RandomSource() = default;

MersenneRandomSource::MersenneRandomSource()
{
    // A single 32-bit word would reach only 2^32 of the engine's states.
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       device(), device(), device(), device()};
    m_engine.seed(seed);
}

double MersenneRandomSource::nextFraction()
{
    return fractionFromBits(m_engine());
}
