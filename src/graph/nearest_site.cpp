// The tree is built by median splits (nth_element, O(n) per level). A
// search goes to the side of each split that holds the query first, and to
// the other side unless the best distance so far is proven smaller than
// the query's distance from that side's region, which every site there is
// at least; sites are compared by rounded squared distances first and by
// the exact order only where those do not settle it. The region distance
// is rounded like a site distance (two differences, two squares, a sum),
// so the same proven bound applies to it.
#include "nearest_site.h"

#include <algorithm>
#include <cmath>

#include "distance_order.h"

namespace vor {

namespace {

bool findable(const SiteArrays &sites, const int32_t *firstCopy, int32_t i) {
    return firstCopy[i] == i && std::isfinite(sites.x[i]) && std::isfinite(sites.y[i]);
}

// The inner nodes of a tree of count entries are numbered below this.
int64_t innerNodeLimit(int64_t count) {
    int64_t size = count, limit = 1;
    while (size > SITE_TREE_LEAF) {
        size = (size + 1) / 2;  // the larger half
        limit *= 2;
    }
    return limit;
}

void buildNode(SiteTree &tree, int64_t node, int32_t lo, int32_t hi) {
    if (hi - lo <= SITE_TREE_LEAF) return;
    TreeSite *entries = tree.sites.data;
    float lowX = entries[lo].x, highX = lowX, lowY = entries[lo].y, highY = lowY;
    for (int32_t i = lo + 1; i < hi; ++i) {
        lowX = std::min(lowX, entries[i].x);
        highX = std::max(highX, entries[i].x);
        lowY = std::min(lowY, entries[i].y);
        highY = std::max(highY, entries[i].y);
    }
    // The extents in double: a float difference may overflow.
    const bool alongY = double(highY) - lowY > double(highX) - lowX;
    const int32_t mid = lo + (hi - lo) / 2;
    if (alongY)
        std::nth_element(entries + lo, entries + mid, entries + hi,
                         [](const TreeSite &a, const TreeSite &b) { return a.y < b.y; });
    else
        std::nth_element(entries + lo, entries + mid, entries + hi,
                         [](const TreeSite &a, const TreeSite &b) { return a.x < b.x; });
    tree.axis.data[node] = alongY ? 1 : 0;
    tree.split.data[node] = alongY ? entries[mid].y : entries[mid].x;
    buildNode(tree, 2 * node, lo, mid);
    buildNode(tree, 2 * node + 1, mid, hi);
}

// Queries above 2^500 in size are searched scaled by a power of two, so
// that the rounded squares do not overflow; the sites, floats, stay normal
// doubles when scaled, and the exact order is taken unscaled.
double searchScale(double qx, double qy) {
    const double size = std::max(std::fabs(qx), std::fabs(qy));
    if (!(size > 0x1p500)) return 1;
    int exponent = 0;
    std::frexp(size, &exponent);
    return std::ldexp(1.0, 500 - exponent);
}

struct Search {
    double qx, qy;  // the query, scaled
    double scale;
    double queryX, queryY;
    const TreeSite *best;
    double bestDistance;  // rounded, scaled
};

double scaledDistance(const Search &s, const TreeSite &e) {
    return roundedDistance2(s.qx, s.qy, e.x * s.scale, e.y * s.scale);
}

void consider(Search &s, const TreeSite &e) {
    const double d = scaledDistance(s, e);
    if (provenNearer(s.bestDistance, d)) return;
    if (!provenNearer(d, s.bestDistance) &&
        compareDistances(s.queryX, s.queryY, e.x, e.y, s.best->x, s.best->y) >= 0)
        return;
    s.best = &e;
    s.bestDistance = d;
}

// offsetX and offsetY: the query's distances (rounded, scaled) from the
// node's region along each axis, 0 inside it; every site of the node is at
// least as far as their combination.
void searchNode(const SiteTree &tree, Search &s, int64_t node, int32_t lo, int32_t hi,
                double offsetX, double offsetY) {
    if (hi - lo <= SITE_TREE_LEAF) {
        for (int32_t i = lo; i < hi; ++i) consider(s, tree.sites.data[i]);
        return;
    }
    const int32_t mid = lo + (hi - lo) / 2;
    const bool alongY = tree.axis.data[node] != 0;
    const double offset = (alongY ? s.qy : s.qx) - double(tree.split.data[node]) * s.scale;
    const bool leftFirst = offset < 0;
    if (leftFirst)
        searchNode(tree, s, 2 * node, lo, mid, offsetX, offsetY);
    else
        searchNode(tree, s, 2 * node + 1, mid, hi, offsetX, offsetY);
    // The other side lies beyond the split line.
    if (alongY)
        offsetY = offset;
    else
        offsetX = offset;
    if (provenNearer(s.bestDistance, offsetX * offsetX + offsetY * offsetY)) return;
    if (leftFirst)
        searchNode(tree, s, 2 * node + 1, mid, hi, offsetX, offsetY);
    else
        searchNode(tree, s, 2 * node, lo, mid, offsetX, offsetY);
}

const TreeSite *searchTowardsInfinity(const SiteTree &tree, double qx, double qy) {
    const TreeSite *best = &tree.sites.data[0];
    for (int32_t i = 1; i < tree.count; ++i) {
        const TreeSite &e = tree.sites.data[i];
        if (compareTowardsInfinity(qx, qy, e.x, e.y, best->x, best->y) < 0) best = &e;
    }
    return best;
}

// The nearest entry; start, when not null, is an entry to begin from.
const TreeSite *search(const SiteTree &tree, double qx, double qy, const TreeSite *start) {
    if (std::isinf(qx) || std::isinf(qy)) return searchTowardsInfinity(tree, qx, qy);
    Search s{qx, qy, 1, qx, qy, start != nullptr ? start : &tree.sites.data[0], 0};
    s.scale = searchScale(qx, qy);
    s.qx = qx * s.scale;
    s.qy = qy * s.scale;
    s.bestDistance = scaledDistance(s, *s.best);
    searchNode(tree, s, 1, 0, tree.count, 0, 0);
    return s.best;
}

}  // namespace

bool buildSiteTree(const SiteArrays &sites, const int32_t *firstCopy, GraphMemory &memory,
                   SiteTree &tree) {
    tree.count = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < sites.count; ++i)
        if (findable(sites, firstCopy, i)) ++count;
    if (count == 0) return true;
    const int64_t inner = innerNodeLimit(count);
    if (!tree.sites.allocate(memory, std::size_t(count)) ||
        !tree.split.allocate(memory, std::size_t(inner)) ||
        !tree.axis.allocate(memory, std::size_t(inner)))
        return false;
    int32_t k = 0;
    for (int32_t i = 0; i < sites.count; ++i)
        if (findable(sites, firstCopy, i)) tree.sites.data[k++] = {sites.x[i], sites.y[i], i};
    tree.count = count;
    buildNode(tree, 1, 0, count);
    return true;
}

int32_t nearestSite(const SiteTree &tree, double qx, double qy) {
    if (tree.count == 0 || std::isnan(qx) || std::isnan(qy)) return -1;
    return search(tree, qx, qy, nullptr)->site;
}

void nearestSites(const SiteTree &tree, int32_t count, const double *qx, const double *qy,
                  int32_t *nearest) {
    const TreeSite *previous = nullptr;
    for (int32_t q = 0; q < count; ++q) {
        if (tree.count == 0 || std::isnan(qx[q]) || std::isnan(qy[q])) {
            nearest[q] = -1;
            continue;
        }
        previous = search(tree, qx[q], qy[q], previous);
        nearest[q] = previous->site;
    }
}

}  // namespace vor
