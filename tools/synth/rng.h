// Seeded noise for the synthesizer: the same seed gives the same samples on every machine.
#pragma once
#include <cstdint>

namespace synth {

// xorshift32; period 2^32 - 1, never zero when seeded with a non-zero value.
struct Rng {
    uint32_t state = 0x9E3779B9u;

    explicit Rng(uint32_t seed = 0x9E3779B9u) : state(seed ? seed : 0x9E3779B9u) {}

    uint32_t nextU32() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [-1, 1).
    double bipolar() { return double(nextU32()) * (2.0 / 4294967296.0) - 1.0; }
    // Uniform in [0, 1).
    double unit() { return double(nextU32()) * (1.0 / 4294967296.0); }
};

// Mixes a seed from a few integers, so each note gets its own noise without shared state.
constexpr uint32_t mixSeed(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x85EBCA6Bu ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h ? h : 1u;
}

}  // namespace synth
