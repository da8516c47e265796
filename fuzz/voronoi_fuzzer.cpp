// libFuzzer target: any input must leave voronoi within its contract. It
// returns between 0 and max(0, 4n - 5) segments, writes nothing outside
// entries 0 to k - 1 of the output arrays, reads the site arrays only when
// n > 0, and gives the same bits when called again with the same input.
// Where the input names an allocation to fail, a generator run on the same
// input with that allocation failing must end with no segment, or, if the
// run makes fewer allocations, give the same segments. Every result must
// also be the frozen reference engine's, bit for bit, and a generator run
// with the beach line's skip tree kept from the first search must give the
// same bits as the call (so the skips' proofs meet every input, not only
// those whose walks grow long).
// Memory errors, leaks and undefined behaviour are the sanitizers' to find.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "diagram_generator.h"
#include "fuzz_input.h"
#include "reference/reference_sweep.h"
#include "voronoi.h"

namespace {

constexpr uint32_t CANARY_BITS = 0x7fc0dead;  // a NaN payload of our own
constexpr std::size_t GUARD = 8;              // canary entries on each side

[[noreturn]] void fail(const char *what, int32_t n, int32_t k) {
    std::fprintf(stderr, "voronoi_fuzzer: %s (numSites %d, result %d)\n", what, n, k);
    std::abort();
}

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// One output array with canaries in front of and behind the room the
// caller must provide. Sized exactly, so ASan also sees a write far past it.
// Entries are compared by their bits, so that NaN payloads count too.
class GuardedArray {
public:
    explicit GuardedArray(std::size_t capacity) : cells_(GUARD + capacity + GUARD) {
        for (float &cell : cells_) std::memcpy(&cell, &CANARY_BITS, sizeof cell);
    }
    float *data() { return cells_.data() + GUARD; }
    // True when every entry outside [0, written) still holds the canary.
    bool untouchedOutside(std::size_t written) const {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const bool inside = i >= GUARD && i < GUARD + written;
            if (!inside && bitsOf(cells_[i]) != CANARY_BITS) return false;
        }
        return true;
    }
    bool sameAs(const GuardedArray &other, std::size_t written) const {
        return std::memcmp(cells_.data() + GUARD, other.cells_.data() + GUARD,
                           written * sizeof(float)) == 0;
    }
    bool holds(std::size_t index, float value) const {
        return bitsOf(cells_[GUARD + index]) == bitsOf(value);
    }

private:
    std::vector<float> cells_;
};

struct Outputs {
    explicit Outputs(std::size_t capacity)
        : x1(capacity), y1(capacity), x2(capacity), y2(capacity) {}
    GuardedArray x1, y1, x2, y2;
};

int32_t callVoronoi(const vor_fuzz::FuzzCase &c, Outputs &out) {
    // A count of 0 or below must not read the site arrays: pass none.
    const float *sx = c.numSites > 0 ? c.xs.data() : nullptr;
    const float *sy = c.numSites > 0 ? c.ys.data() : nullptr;
    return voronoi(c.numSites, c.borderX1, c.borderX2, c.borderY1, c.borderY2, c.minDistance, sx,
                   sy, out.x1.data(), out.y1.data(), out.x2.data(), out.y2.data());
}

void runGenerator(vor::DiagramGenerator &g, const vor_fuzz::FuzzCase &c) {
    const float *sx = c.numSites > 0 ? c.xs.data() : nullptr;
    const float *sy = c.numSites > 0 ? c.ys.data() : nullptr;
    g.generate(sx, sy, c.numSites, c.borderX1, c.borderX2, c.borderY1, c.borderY2,
               c.minDistance);
}

// The generator's segments must be the call's k segments, bit for bit.
void expectCallsSegments(vor::DiagramGenerator &g, const Outputs &expected, int32_t k,
                         int32_t numSites, const char *what) {
    g.outputList().resetSegmentIterator();
    std::size_t i = 0;
    float x1, y1, x2, y2;
    while (g.outputList().nextSegment(x1, y1, x2, y2)) {
        if (i >= static_cast<std::size_t>(k) || !expected.x1.holds(i, x1) ||
            !expected.y1.holds(i, y1) || !expected.x2.holds(i, x2) || !expected.y2.holds(i, y2))
            fail(what, numSites, k);
        ++i;
    }
    if (i != static_cast<std::size_t>(k)) fail(what, numSites, k);
}

// Runs the generator with skips from the first search.
void checkForcedSkips(const vor_fuzz::FuzzCase &c, const Outputs &expected, int32_t k) {
    vor::DiagramGenerator g;
    g.settings.skipPolicy = vor::SkipPolicy::Always;
    runGenerator(g, c);
    expectCallsSegments(g, expected, k, c.numSites,
                        "a run with skips from the first search differs from the call");
}

// Runs the generator with allocation `c.failingAllocation` failing (with
// skips from the first search for odd numbers, so that the skip tree's own
// allocations fail too).
void checkFailedAllocation(const vor_fuzz::FuzzCase &c, const Outputs &expected, int32_t k) {
    vor::DiagramGenerator g;
    g.runMemory().failAllocationNumber(c.failingAllocation);
    if (c.failingAllocation % 2 == 1) g.settings.skipPolicy = vor::SkipPolicy::Always;
    runGenerator(g, c);
    if (g.runMemory().failed()) {
        float x1, y1, x2, y2;
        g.outputList().resetSegmentIterator();
        if (g.outputList().nextSegment(x1, y1, x2, y2))
            fail("segments left after a failed allocation", c.numSites, k);
        return;
    }
    // The run ended before the allocation to fail: it is the whole diagram.
    expectCallsSegments(g, expected, k, c.numSites, "a generator run differs from the call");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const vor_fuzz::FuzzCase c = vor_fuzz::decodeCase(data, size);
    const int32_t n = c.numSites;
    const auto capacity = static_cast<std::size_t>(VORONOI_MAX_SEGMENTS(n));

    Outputs first(capacity);
    const int32_t k = callVoronoi(c, first);
    if (k < 0 || static_cast<std::size_t>(k) > capacity) fail("count out of bounds", n, k);
    const auto written = static_cast<std::size_t>(k);
    if (!first.x1.untouchedOutside(written) || !first.y1.untouchedOutside(written) ||
        !first.x2.untouchedOutside(written) || !first.y2.untouchedOutside(written))
        fail("write outside the returned segments", n, k);

    Outputs second(capacity);
    if (callVoronoi(c, second) != k) fail("a second call gave another count", n, k);
    if (!second.x1.sameAs(first.x1, written) || !second.y1.sameAs(first.y1, written) ||
        !second.x2.sameAs(first.x2, written) || !second.y2.sameAs(first.y2, written))
        fail("a second call gave other bits", n, k);

    const auto reference = vor_reference::referenceVoronoi(
        n, c.borderX1, c.borderX2, c.borderY1, c.borderY2, c.minDistance,
        n > 0 ? c.xs.data() : nullptr, n > 0 ? c.ys.data() : nullptr);
    if (reference.size() != written) fail("the reference engine gave another count", n, k);
    for (std::size_t i = 0; i < written; ++i)
        if (!first.x1.holds(i, reference[i].x1) || !first.y1.holds(i, reference[i].y1) ||
            !first.x2.holds(i, reference[i].x2) || !first.y2.holds(i, reference[i].y2))
            fail("the reference engine gave other bits", n, k);

    checkForcedSkips(c, first, k);
    if (c.failingAllocation > 0) checkFailedAllocation(c, first, k);
    return 0;
}
