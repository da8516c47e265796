// The sort of the run's sites.
//
// A bottom-up merge sort of our own rather than std::sort: sites with a NaN
// coordinate make compareSites inconsistent, which std::sort does not allow
// (it may run past the array). Every loop here is bounded by indices alone,
// so the sort ends inside the array whatever the comparator answers. It is
// also stable, so records that compare equal but differ in their bits (+0
// and -0) keep their input order on every platform and standard library.
#include <cstring>

#include "diagram_generator.h"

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

}  // namespace

bool DiagramGenerator::sortSites() {
    const std::size_t count = static_cast<std::size_t>(siteCount);
    for (std::size_t start = 0; start < count; start += INSERTION_RUN)
        insertionSort(sites + start, count - start < INSERTION_RUN ? count - start : INSERTION_RUN);
    if (count <= INSERTION_RUN) return true;

    // The scratch array lives only for the sort.
    Site *scratch = static_cast<Site *>(heapAllocate(count * sizeof(Site)));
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
    heapRelease(scratch);
    return true;
}

}  // namespace vor
