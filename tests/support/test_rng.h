// A small seeded generator for the tests of the right-of claims: the same
// stream on every platform and standard library, so a failing seed printed
// by one test reproduces anywhere.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

struct TestRng {
    uint64_t state;
    uint64_t next() {
        state += 0x9e3779b97f4a7c15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) / 9007199254740992.0; }
    // x moved by up to ulps floats either way.
    float near(float x, int ulps) {
        const int k = int(next() % uint64_t(2 * ulps + 1)) - ulps;
        for (int i = 0; i < (k < 0 ? -k : k); ++i)
            x = std::nextafter(x, k < 0 ? -INFINITY : INFINITY);
        return x;
    }
    double sign() { return next() % 2 ? 1.0 : -1.0; }
    float pick(std::initializer_list<float> values) {
        return values.begin()[next() % values.size()];
    }
};
