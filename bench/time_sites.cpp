// Times voronoi on the sites of a file, for comparisons with other builds
// and libraries on exactly the same input (bench/wasm/run.mjs writes them):
//
//   time_sites FILE REPEATS XMIN YMIN XMAX YMAX
//
// FILE holds little-endian float32 x, y pairs. Prints the site count, the
// segment count, the median time of REPEATS calls in nanoseconds and the
// FNV-1a hash of the output bits (x1 y1 x2 y2 of each segment in turn).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "voronoi.h"

namespace {

uint64_t fnv1a(const std::vector<float> *outputs, int32_t count) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int32_t j = 0; j < count; ++j)
        for (int i = 0; i < 4; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &outputs[i][static_cast<size_t>(j)], sizeof bits);
            for (int b = 0; b < 4; ++b) {
                h ^= (bits >> (8 * b)) & 0xFFu;
                h *= 0x100000001B3ull;
            }
        }
    return h;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s FILE REPEATS XMIN YMIN XMAX YMAX\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int repeats = std::atoi(argv[2]);
    if (!in.is_open() || bytes.size() % 8 != 0 || repeats < 1) {
        std::fprintf(stderr, "%s: cannot read x, y pairs, or bad REPEATS\n", argv[1]);
        return 2;
    }
    const float xmin = std::strtof(argv[3], nullptr), ymin = std::strtof(argv[4], nullptr);
    const float xmax = std::strtof(argv[5], nullptr), ymax = std::strtof(argv[6], nullptr);
    const size_t n = bytes.size() / 8;
    std::vector<float> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(&x[i], &bytes[8 * i], 4);
        std::memcpy(&y[i], &bytes[8 * i + 4], 4);
    }
    const size_t room = std::max<size_t>(1, size_t(VORONOI_MAX_SEGMENTS(n)));
    std::vector<float> out[4] = {std::vector<float>(room), std::vector<float>(room),
                                 std::vector<float>(room), std::vector<float>(room)};
    std::vector<double> times;
    int32_t k = 0;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        k = voronoi(static_cast<int32_t>(n), xmin, xmax, ymin, ymax, 0.0f, x.data(), y.data(),
                    out[0].data(), out[1].data(), out[2].data(), out[3].data());
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::nano>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%zu %d %.0f %016llx\n", n, static_cast<int>(k), times[times.size() / 2],
                static_cast<unsigned long long>(fnv1a(out, k)));
    return 0;
}
