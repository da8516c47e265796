// The sort of the run's sites.
//
// Sites without NaNs go through a radix sort (below); the others through a
// bottom-up merge sort of our own rather than std::sort: sites with a NaN
// coordinate make compareSites inconsistent, which std::sort does not allow
// (it may run past the array). Every loop here is bounded by indices alone,
// so the sort ends inside the array whatever the comparator answers. It is
// also stable, so records that compare equal but differ in their bits (+0
// and -0) keep their input order on every platform and standard library.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "site_sort.h"

#include "numerics.h"

namespace vor {

namespace {

constexpr std::size_t INSERTION_RUN = 16;

void insertionSort(Site *first, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const Site key = first[i];
        std::size_t j = i;
        while (j > 0 && compareSites(&key, &first[j - 1]) < 0) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = key;
    }
}

// Merges the sorted runs [from, from + mid) and [from + mid, from + end)
// into `to`. Takes from the right run only when its head sorts strictly
// first, which keeps equal records in their order.
void mergeRuns(const Site *from, Site *to, std::size_t mid, std::size_t end) {
    std::size_t i = 0;
    std::size_t j = mid;
    std::size_t k = 0;
    while (i < mid && j < end) {
        if (compareSites(&from[j], &from[i]) < 0)
            to[k++] = from[j++];
        else
            to[k++] = from[i++];
    }
    while (i < mid) to[k++] = from[i++];
    while (j < end) to[k++] = from[j++];
}

// Without NaNs compareSites is a total preorder, and a stable sort by it has
// one result: the merge sort's. A least-significant-digit radix sort on an
// order-preserving integer key is stable too and reaches that same order in
// a few linear passes: first by y alone, then each run of equal y by x,
// which for scattered sites leaves only a few short runs to sort.
constexpr int RADIX_BITS = 11;
constexpr int RADIX_PASSES = (32 + RADIX_BITS - 1) / RADIX_BITS;
constexpr uint32_t RADIX_SIZE = 1u << RADIX_BITS;
constexpr std::size_t RADIX_COUNTERS = std::size_t(RADIX_PASSES) * RADIX_SIZE;
constexpr std::size_t SHORT_RUN = 64;

inline uint32_t yKey(const Site &s) { return orderKey(s.y); }
inline uint32_t xKey(const Site &s) { return orderKey(s.x); }

bool hasNan(const Site *sites, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::isnan(sites[i].x) || std::isnan(sites[i].y)) return true;
    return false;
}

// Stable sort of `sites` by key(site), with the help of `scratch` (as many
// records) and `counts` (RADIX_COUNTERS entries).
template <uint32_t (*key)(const Site &)>
void radixSort(Site *sites, Site *scratch, uint32_t *counts, std::size_t count) {
    static_assert(RADIX_PASSES * RADIX_BITS >= 32, "the passes cover the key");
    std::memset(counts, 0, RADIX_COUNTERS * sizeof(uint32_t));
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t k = key(sites[i]);
        for (int p = 0; p < RADIX_PASSES; ++p)
            ++counts[std::size_t(p) * RADIX_SIZE + ((k >> (p * RADIX_BITS)) & (RADIX_SIZE - 1))];
    }
    Site *from = sites;
    Site *to = scratch;
    for (int p = 0; p < RADIX_PASSES; ++p) {
        uint32_t *digitCounts = &counts[std::size_t(p) * RADIX_SIZE];
        const uint32_t first = (key(from[0]) >> (p * RADIX_BITS)) & (RADIX_SIZE - 1);
        if (digitCounts[first] == count) continue;  // one digit for all: nothing moves
        std::size_t offset = 0;
        for (uint32_t d = 0; d < RADIX_SIZE; ++d) {
            const std::size_t c = digitCounts[d];
            digitCounts[d] = uint32_t(offset);
            offset += c;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t digit = (key(from[i]) >> (p * RADIX_BITS)) & (RADIX_SIZE - 1);
            to[digitCounts[digit]++] = from[i];
        }
        Site *swap = from;
        from = to;
        to = swap;
    }
    if (from != sites) std::memcpy(sites, from, count * sizeof(Site));
}

// Stable insertion sort of a short run by x.
void sortRunByX(Site *run, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const Site site = run[i];
        const uint32_t k = xKey(site);
        std::size_t j = i;
        while (j > 0 && xKey(run[j - 1]) > k) {
            run[j] = run[j - 1];
            --j;
        }
        run[j] = site;
    }
}

void sortByYThenX(Site *sites, Site *scratch, uint32_t *counts, std::size_t count) {
    radixSort<yKey>(sites, scratch, counts, count);
    std::size_t start = 0;
    while (start < count) {
        const uint32_t k = yKey(sites[start]);
        std::size_t end = start + 1;
        while (end < count && yKey(sites[end]) == k) ++end;
        const std::size_t length = end - start;
        if (length > SHORT_RUN)
            radixSort<xKey>(sites + start, scratch, counts, length);
        else if (length > 1)
            sortRunByX(sites + start, length);
        start = end;
    }
}

}  // namespace

int32_t compareSites(const Site *a, const Site *b) {
    if (lessOrNan(a->y, b->y)) return -1;
    if (a->y > b->y) return 1;
    if (lessOrNan(a->x, b->x)) return -1;
    if (a->x > b->x) return 1;
    return 0;
}

bool sortSites(Site *sites, int32_t siteCount, RunMemory &memory) {
    const std::size_t count = static_cast<std::size_t>(siteCount);
    const bool scratchFits =
        count <= (SIZE_MAX - RADIX_COUNTERS * sizeof(uint32_t)) / sizeof(Site);
    if (count > INSERTION_RUN && scratchFits && !hasNan(sites, count)) {
        // One block, as for the merge: the records, then the counters.
        void *block = memory.allocate(count * sizeof(Site) + RADIX_COUNTERS * sizeof(uint32_t));
        if (block == nullptr) return false;
        Site *scratch = static_cast<Site *>(block);
        sortByYThenX(sites, scratch, reinterpret_cast<uint32_t *>(scratch + count), count);
        memory.release(block);
        return true;
    }
    for (std::size_t start = 0; start < count; start += INSERTION_RUN)
        insertionSort(sites + start, count - start < INSERTION_RUN ? count - start : INSERTION_RUN);
    if (count <= INSERTION_RUN) return true;

    // The scratch array lives only for the sort.
    Site *scratch = static_cast<Site *>(memory.allocate(count * sizeof(Site)));
    if (scratch == nullptr) return false;
    Site *from = sites;
    Site *to = scratch;
    for (std::size_t width = INSERTION_RUN; width < count; width *= 2) {
        for (std::size_t start = 0; start < count; start += 2 * width) {
            const std::size_t rest = count - start;
            const std::size_t mid = rest < width ? rest : width;
            const std::size_t end = rest < 2 * width ? rest : 2 * width;
            mergeRuns(from + start, to + start, mid, end);
        }
        Site *swap = from;
        from = to;
        to = swap;
    }
    if (from != sites) std::memcpy(sites, from, count * sizeof(Site));
    memory.release(scratch);
    return true;
}

}  // namespace vor
