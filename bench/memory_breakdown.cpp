// Peak heap of one voronoi run, broken down by record kind.
//
// Links the internal library and wraps its malloc and free (the link uses
// --wrap), so every block the generator takes is seen with its size. The
// generator's blocks have sizes that tell their kind apart for a given n:
// pool chunks of sqrtSiteCount nodes, the site array, the hash table, the
// event heap (which doubles from 4 * sqrtSiteCount entries), the bucket
// heads (only after a NaN priority), chunk records and output blocks.
//
//   memory_breakdown [n] [distribution]
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram_generator.h"
#include "../tests/support/inputs.h"

// Runs the diagram generator once on generated sites and prints how much heap each kind of block
// held when the total was highest. The linker sends malloc and free calls to the two wrappers,
// which do the real work through these functions and update the global tracker while it is active.
// classify has only a block's size to go by, so main must set the tracker's map, n and square root
// before switching it on. The tracker stays on through generation and the reading of the segments,
// and main prints the table after it is off.
extern "C" void *__real_malloc(size_t size);
extern "C" void __real_free(void *block);

namespace {

// KINDS comes last because it is the count that sizes the arrays; a new kind goes before it, with
// its label at the same position in KIND_NAMES.
enum Kind { SITES, SORT_SCRATCH, VERTICES, HALF_EDGES, BISECTORS, OUTPUT, HASH, BUCKETS,
            CHUNK_RECORDS, OTHER, KINDS };
const char *const KIND_NAMES[KINDS] = {
    "site array (input copy)", "sort scratch", "vertices and recycled sites (site pool)",
    "half-edges (pool)", "bisectors (pool)", "output blocks", "beach-line hash table",
    "event queue (heap, bucket heads)", "chunk registry records", "other"};

// Current figures rise and fall with the blocks, while the peak copies are frozen at the moment of
// the highest total. The map remembers each block's kind and requested size, since free receives
// only an address.
struct Tracker {
    bool active = false;
    size_t n = 0;
    size_t sqrtCount = 0;
    bool siteArraySeen = false;
    size_t current[KINDS] = {};
    size_t currentHeap[KINDS] = {};  // malloc_usable_size: what the heap really hands out
    size_t total = 0, totalHeap = 0, peak = 0, peakHeap = 0;
    size_t atPeak[KINDS] = {}, atPeakHeap[KINDS] = {};
    size_t blocks[KINDS] = {};
    size_t maxHeap[KINDS] = {};
    std::unordered_map<void *, std::pair<Kind, size_t>> *live = nullptr;
};
Tracker tracker;

// The first match wins, so the order of the tests decides when two kinds have equal sizes. The
// result also depends on history: the first block of exactly n sites is the input copy, later ones
// count as scratch.
Kind classify(size_t size) {
    const size_t q = tracker.sqrtCount;
    if (size == tracker.n * sizeof(vor::Site)) {
        if (!tracker.siteArraySeen) {
            tracker.siteArraySeen = true;
            return SITES;
        }
        return SORT_SCRATCH;
    }
    // The sort's scratch records, possibly with the radix sort's counters.
    if (size > tracker.n * sizeof(vor::Site) && size <= tracker.n * sizeof(vor::Site) + 65536)
        return SORT_SCRATCH;
    if (size == 2 * q * sizeof(vor::HashSlot)) return HASH;
    // Tries 4q, 8q, 16q entries and so on, up to what the block could hold; q = 1000 gives 4000,
    // 8000, 16000. The doubling ends only because q is never 0: main's formula gives at least 2.
    for (size_t entries = 4 * q; entries <= size / sizeof(vor::QueueEntry); entries *= 2)
        if (size == entries * sizeof(vor::QueueEntry)) return BUCKETS;
    if (size == q * sizeof(vor::Site)) return VERTICES;
    if (size == q * sizeof(vor::HalfEdge)) return HALF_EDGES;
    if (size == q * sizeof(vor::Bisector)) return BISECTORS;
    const size_t perSegment = 4 * sizeof(float);
    // Accepts a header followed by a whole number of segments, up to 8192. This is a pattern
    // rather than one size, so it comes after the exact pool sizes, which it could otherwise
    // claim.
    if (size > sizeof(vor::OutputBlock) && (size - sizeof(vor::OutputBlock)) % perSegment == 0 &&
        (size - sizeof(vor::OutputBlock)) / perSegment <= 8192)
        return OUTPUT;
    if (size == 4 * q * sizeof(vor::HalfEdge)) return BUCKETS;
    if (size == sizeof(vor::ChunkRecord)) return CHUNK_RECORDS;
    return OTHER;
}

}  // namespace

// The tracker is switched off during the bookkeeping, so a nested malloc returns at the first test
// instead of recursing or being counted. Failed allocations are not recorded. Nothing is locked,
// so the figures assume a single thread.
extern "C" void *__wrap_malloc(size_t size) {
    void *block = __real_malloc(size);
    if (!tracker.active || block == nullptr) return block;
    tracker.active = false;  // the map allocates too
    const Kind k = classify(size);
    // Adds the chunk header to the usable size: with 64-bit glibc, a request for 100 bytes has 104
    // usable and so counts as 112.
    const size_t heap = malloc_usable_size(block) + sizeof(size_t);
    (*tracker.live)[block] = {k, size};
    tracker.current[k] += size;
    tracker.currentHeap[k] += heap;
    tracker.blocks[k] += 1;
    tracker.total += size;
    tracker.totalHeap += heap;
    if (tracker.currentHeap[k] > tracker.maxHeap[k]) tracker.maxHeap[k] = tracker.currentHeap[k];
    // Heap bytes alone decide the peak; the requested bytes are those of the same moment, not
    // their own maximum. Copying both arrays here makes the rows of the table add up to its
    // totals.
    if (tracker.totalHeap > tracker.peakHeap) {
        tracker.peakHeap = tracker.totalHeap;
        tracker.peak = tracker.total;
        std::memcpy(tracker.atPeak, tracker.current, sizeof tracker.atPeak);
        std::memcpy(tracker.atPeakHeap, tracker.currentHeap, sizeof tracker.atPeakHeap);
    }
    tracker.active = true;
    return block;
}

// The lookup comes before the real free, because the usable size may be asked only of a live block
// and the address may be handed out again afterwards. Blocks taken while tracking was off are not
// in the map and are freed without being counted.
extern "C" void __wrap_free(void *block) {
    if (tracker.active && block != nullptr) {
        tracker.active = false;
        auto it = tracker.live->find(block);
        if (it != tracker.live->end()) {
            const size_t heap = malloc_usable_size(block) + sizeof(size_t);
            tracker.current[it->second.first] -= it->second.second;
            tracker.currentHeap[it->second.first] -= heap;
            tracker.total -= it->second.second;
            tracker.totalHeap -= heap;
            tracker.live->erase(it);
        }
        tracker.active = true;
    }
    __real_free(block);
}

// An unknown distribution name is not reported and leaves the uniform one in place.
int main(int argc, char **argv) {
    const size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    bench::Distribution d = bench::Distribution::Uniform;
    if (argc > 2)
        for (bench::Distribution c : bench::ALL_DISTRIBUTIONS)
            if (std::string(argv[2]) == bench::distributionName(c)) d = c;
    const bench::SiteSet s = bench::makeSites(d, n, 1060);

    std::unordered_map<void *, std::pair<Kind, size_t>> live;
    live.reserve(4 * n + 1024);
    tracker.live = &live;
    tracker.n = n;
    // Has to equal the generator's own square-root count, or its chunks no longer match by size.
    // For n = 1000000 the root of 1000004 truncates to 1000.
    tracker.sqrtCount = size_t(std::sqrt(double(n) + 4.0));

    size_t segments = 0;
    {
        // Built before tracking starts and destroyed after it stops, so blocks from the
        // constructor are left out and the destructor's frees do not touch the counts.
        vor::DiagramGenerator generator;
        tracker.active = true;
        generator.generate(s.x.data(), s.y.data(), int32_t(n), s.box.x1, s.box.x2, s.box.y1,
                           s.box.y2, 0.0f);
        generator.outputList().resetSegmentIterator();
        float a, b, c, e;
        while (generator.outputList().nextSegment(a, b, c, e)) ++segments;
        tracker.active = false;
    }

    std::printf("voronoi heap at its peak, %zu %s sites, %zu segments:\n\n", n,
                bench::distributionName(d), segments);
    std::printf("| record kind | blocks made | bytes at peak | heap bytes at peak | heap bytes/site | own maximum, heap bytes |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (int k = 0; k < KINDS; ++k) {
        // The last column is each kind's own highest value, possibly reached at different moments,
        // so that column need not add up to the total.
        if (tracker.blocks[k] == 0) continue;
        std::printf("| %s | %zu | %zu | %zu | %.1f | %zu |\n", KIND_NAMES[k], tracker.blocks[k],
                    tracker.atPeak[k], tracker.atPeakHeap[k],
                    double(tracker.atPeakHeap[k]) / double(n), tracker.maxHeap[k]);
    }
    std::printf("| **total** | | %zu | %zu | %.1f | |\n", tracker.peak, tracker.peakHeap,
                double(tracker.peakHeap) / double(n));
    std::printf("\nBytes are what the generator asks for; heap bytes what malloc hands out "
                "(malloc_usable_size plus the 8-byte chunk header).\n");
    return 0;
}
