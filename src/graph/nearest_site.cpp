// The tree is built by median splits (nth_element, O(n) per level). A
// search goes to the side of each split that holds the query first, and to
// the other side unless the best site so far is proven nearer than that
// side's region, which every site there is at least as far as. A site or
// region is compared with the best in three stages, each only where the
// one before does not settle it: rounded squared distances (a region's
// rounded like a site's, so one bound serves both), the rounded difference
// form, which far queries need, and the exact order.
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

// The region of a node: its parent's, cut at the parent's split. Splitting
// its wider side keeps regions from growing long and thin, without a pass
// over the entries to measure them.
struct Bounds {
    double lowX, highX, lowY, highY;
};

void buildNode(SiteTree &tree, int64_t node, int32_t lo, int32_t hi, Bounds region) {
    if (hi - lo <= SITE_TREE_LEAF) return;
    TreeSite *entries = tree.sites.data;
    const bool alongY = region.highY - region.lowY > region.highX - region.lowX;
    const int32_t mid = lo + (hi - lo) / 2;
    if (alongY)
        std::nth_element(entries + lo, entries + mid, entries + hi,
                         [](const TreeSite &a, const TreeSite &b) { return a.y < b.y; });
    else
        std::nth_element(entries + lo, entries + mid, entries + hi,
                         [](const TreeSite &a, const TreeSite &b) { return a.x < b.x; });
    const float split = alongY ? entries[mid].y : entries[mid].x;
    tree.axis.data[node] = alongY ? 1 : 0;
    tree.split.data[node] = split;
    Bounds left = region, right = region;
    (alongY ? left.highY : left.highX) = split;
    (alongY ? right.lowY : right.lowX) = split;
    buildNode(tree, 2 * node, lo, mid, left);
    buildNode(tree, 2 * node + 1, mid, hi, right);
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

// Whether (px, py), scaled, is proven strictly farther from the query than
// the best site so far, whose rounded squared distance is bestDistance.
bool provenFarther(const Search &s, double px, double py, double distance) {
    if (provenNearer(s.bestDistance, distance)) return true;
    return roundedDifferenceSign(s.qx, s.qy, px, py, s.best->x * s.scale,
                                 s.best->y * s.scale) > 0;
}

// Of sites at the same distance the smallest index wins, so that the answer
// depends neither on how nth_element arranged the tree (each standard
// library has its own) nor on the entry the search started from. Ties are
// never pruned: a region is skipped only when proven strictly farther.
void consider(Search &s, const TreeSite &e) {
    if (&e == s.best) return;
    const double x = e.x * s.scale, y = e.y * s.scale;
    const double d = roundedDistance2(s.qx, s.qy, x, y);
    if (provenNearer(s.bestDistance, d)) return;
    if (!provenNearer(d, s.bestDistance)) {
        int order = roundedDifferenceSign(s.qx, s.qy, x, y, s.best->x * s.scale,
                                          s.best->y * s.scale);
        if (order == 0)
            order = compareDistances(s.queryX, s.queryY, e.x, e.y, s.best->x, s.best->y);
        if (order > 0 || (order == 0 && e.site > s.best->site)) return;
    }
    s.best = &e;
    s.bestDistance = d;
}

// (nearX, nearY): the point of the node's region nearest the query
// (scaled), the query itself inside it; every site of the node is at least
// as far.
void searchNode(const SiteTree &tree, Search &s, int64_t node, int32_t lo, int32_t hi,
                double nearX, double nearY) {
    if (hi - lo <= SITE_TREE_LEAF) {
        for (int32_t i = lo; i < hi; ++i) consider(s, tree.sites.data[i]);
        return;
    }
    const int32_t mid = lo + (hi - lo) / 2;
    const bool alongY = tree.axis.data[node] != 0;
    const double split = double(tree.split.data[node]) * s.scale;
    const bool leftFirst = (alongY ? s.qy : s.qx) < split;
    if (leftFirst)
        searchNode(tree, s, 2 * node, lo, mid, nearX, nearY);
    else
        searchNode(tree, s, 2 * node + 1, mid, hi, nearX, nearY);
    // The other side lies beyond the split line.
    if (alongY)
        nearY = split;
    else
        nearX = split;
    const double offsetX = s.qx - nearX, offsetY = s.qy - nearY;
    if (provenFarther(s, nearX, nearY, offsetX * offsetX + offsetY * offsetY)) return;
    if (leftFirst)
        searchNode(tree, s, 2 * node + 1, mid, hi, nearX, nearY);
    else
        searchNode(tree, s, 2 * node, lo, mid, nearX, nearY);
}

struct LimitSearch {
    double qx, qy;
    const TreeSite *best;
};

// The region's point farthest in the query's direction, along the axes
// in which the query is infinite.
double farthest(double q, double low, double high) { return q > 0 ? high : low; }

void searchTowardsInfinity(const SiteTree &tree, LimitSearch &s, int64_t node, int32_t lo,
                           int32_t hi, Bounds region) {
    // Every site of the region lies at most as far along as its far corner.
    if (s.best != nullptr &&
        compareAlong(s.qx, s.qy, s.best->x, s.best->y, farthest(s.qx, region.lowX, region.highX),
                     farthest(s.qy, region.lowY, region.highY)) < 0)
        return;
    if (hi - lo <= SITE_TREE_LEAF) {
        for (int32_t i = lo; i < hi; ++i) {
            const TreeSite &e = tree.sites.data[i];
            if (s.best == nullptr) {
                s.best = &e;
                continue;
            }
            const int order = compareTowardsInfinity(s.qx, s.qy, e.x, e.y, s.best->x, s.best->y);
            if (order < 0 || (order == 0 && e.site < s.best->site)) s.best = &e;
        }
        return;
    }
    const int32_t mid = lo + (hi - lo) / 2;
    const bool alongY = tree.axis.data[node] != 0;
    const double split = tree.split.data[node];
    Bounds left = region, right = region;
    (alongY ? left.highY : left.highX) = split;
    (alongY ? right.lowY : right.lowX) = split;
    // First the side farther along, or (along a finite axis) the query's.
    const double q = alongY ? s.qy : s.qx;
    const bool rightFirst = std::isinf(q) ? q > 0 : q >= split;
    if (rightFirst) {
        searchTowardsInfinity(tree, s, 2 * node + 1, mid, hi, right);
        searchTowardsInfinity(tree, s, 2 * node, lo, mid, left);
    } else {
        searchTowardsInfinity(tree, s, 2 * node, lo, mid, left);
        searchTowardsInfinity(tree, s, 2 * node + 1, mid, hi, right);
    }
}

// The nearest entry; start, when not null, is an entry to begin from.
const TreeSite *search(const SiteTree &tree, double qx, double qy, const TreeSite *start) {
    if (std::isinf(qx) || std::isinf(qy)) {
        LimitSearch s{qx, qy, nullptr};
        searchTowardsInfinity(tree, s, 1, 0, tree.count,
                              {tree.lowX, tree.highX, tree.lowY, tree.highY});
        return s.best;
    }
    Search s{qx, qy, 1, qx, qy, start != nullptr ? start : &tree.sites.data[0], 0};
    s.scale = searchScale(qx, qy);
    s.qx = qx * s.scale;
    s.qy = qy * s.scale;
    s.bestDistance = scaledDistance(s, *s.best);
    searchNode(tree, s, 1, 0, tree.count, s.qx, s.qy);
    return s.best;
}

}  // namespace

bool buildSiteTree(const SiteArrays &sites, const int32_t *firstCopy, Allocator &memory,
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
    Bounds box{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (int32_t i = 0; i < sites.count; ++i) {
        if (!findable(sites, firstCopy, i)) continue;
        const float x = sites.x[i], y = sites.y[i];
        tree.sites.data[k++] = {x, y, i};
        box = {std::min(box.lowX, double(x)), std::max(box.highX, double(x)),
               std::min(box.lowY, double(y)), std::max(box.highY, double(y))};
    }
    tree.count = count;
    tree.lowX = float(box.lowX);
    tree.highX = float(box.highX);
    tree.lowY = float(box.lowY);
    tree.highY = float(box.highY);
    buildNode(tree, 1, 0, count, box);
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
