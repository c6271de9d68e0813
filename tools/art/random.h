// A fixed, portable random source: the same seed gives the same numbers on every machine
// (the standard library's distributions are not portable, so none is used).
#pragma once

#include <cstdint>

namespace art {

// PCG32 (XSH RR): 64-bit state, 32-bit output.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(0) {
        next();
        state_ += seed;
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rot = static_cast<std::uint32_t>(old >> 59);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
    // Uniform in [0, 1).
    double uniform() { return next() / 4294967296.0; }
    // Uniform in [-1, 1).
    double signedUniform() { return uniform() * 2 - 1; }

private:
    std::uint64_t state_;
};

}  // namespace art
