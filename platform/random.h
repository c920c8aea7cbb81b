#pragma once

#include <random>

// Uniform integers in a closed range.
class Random {
public:
    virtual ~Random() = default;
    virtual int inRange(int low, int high) = 0;
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(unsigned seed = std::random_device{}()) : m_engine(seed) {}
    int inRange(int low, int high) override;

private:
    std::mt19937 m_engine;
};

// A number from the installed generator, low to high inclusive.
int randomIn(int low, int high);
