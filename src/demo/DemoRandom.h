#pragma once

#include <random>

#include <QtGlobal>

// A seeded source of numbers for the drawings and sounds, so that every run writes the
// same library. The engine is fixed by the standard; the standard distributions are not,
// so the scaling to ranges is done here.
class DemoRandom
{
public:
    explicit DemoRandom(quint32 seed)
        : m_engine(seed)
    {
    }

    // A number in [low, high).
    double uniform(double low = 0.0, double high = 1.0)
    {
        return low + (high - low) * (double(m_engine()) / 4294967296.0);
    }
    // A whole number in [0, count).
    int below(int count) { return int(uniform() * count); }

private:
    std::mt19937 m_engine;
};
