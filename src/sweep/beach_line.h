// BeachLine: the sweep's beach line, its hash of x strips, its search and
// the skip tree that lets long searches pass what is proven.
//
// The line is a doubly linked list of half-edges between two sentinels, in
// x order at the sweep's height. Its face is what the sweep does with it:
// find the half-edge left of a new site (beachLeftBound), insert after and
// delete, step to a neighbour, read the sites on either side. Every search
// returns exactly what the literal walk from its hash start returns; the
// argument is at the top of beach_line.cpp.
//
// Half-edges and skip-tree nodes come from pools of the run's memory; the
// hash is one array of it, given back by release().
#pragma once

#include <cstdint>

#include "records.h"
#include "run_memory.h"

namespace vor {

// When a run keeps the skip tree. Every policy gives the same output; only
// the time differs.
enum class SkipPolicy { WhenEarned, Always, Never };

// What one run's beach line is set up from.
struct BeachSetup {
    const Site *sites;  // the run's sites (skips are proven for finite ones)
    int32_t siteCount;
    int32_t sqrtSiteCount;  // the hash has twice as many strips
    float xMin;             // the sites' x range, which the strips divide
    float deltaX;
    Site *bottomSite;  // the region of the sentinels
    SkipPolicy policy;
};

class BeachLine {
public:
    BeachLine() = default;
    BeachLine(const BeachLine &) = delete;
    BeachLine &operator=(const BeachLine &) = delete;

    // An empty line (the two sentinels) for one run; false when the run's
    // memory fails.
    bool beachInit(RunMemory &memory, const BeachSetup &setup);
    // The hash array back to the run's memory; the pools' chunks go with
    // the rest of the run's.
    void release();

    HalfEdge *halfEdgeCreate(Bisector *bisector, int8_t side);
    void beachInsertAfter(HalfEdge *lb, HalfEdge *he);
    void beachDelete(HalfEdge *he);
    // The half-edge immediately left of p at the sweep's height.
    HalfEdge *beachLeftBound(const Site *p);

    HalfEdge *leftNeighbour(const HalfEdge *he) const { return he->left; }
    HalfEdge *rightNeighbour(const HalfEdge *he) const { return he->right; }
    Site *leftRegion(const HalfEdge *he) const;
    Site *rightRegion(const HalfEdge *he) const;
    HalfEdge *leftSentinel() const { return leftEnd; }
    HalfEdge *rightSentinel() const { return rightEnd; }

    // The sweep's height at the current event, where the arcs made now get
    // their proven-order heights.
    void setHeight(double y) { beachHeight = y; }
    // No search is left to pay for the skip tree's upkeep.
    void lastSiteEntered();

    // The hash, for tests: the strip count, the half-edge a strip names
    // (stale or not), and a strip written as a search would write it.
    int32_t hashSize() const { return beachHashSize; }
    HalfEdge *hashSlot(int32_t b) const { return beachHash[b].halfEdge; }
    void rememberInSlot(int32_t b, HalfEdge *he) { beachHash[b] = HashSlot{he, he->stamp}; }
    void copySlot(int32_t from, int32_t to) { beachHash[to] = beachHash[from]; }
    HalfEdge *beachHashGet(int32_t b);
    // The skip tree's invariants, for tests: its in-order walk is the line,
    // priorities are heap-ordered, links agree, and every summary and size
    // is what its own values and children give. Null when they hold (or no
    // tree is kept), else what broke.
    const char *treeFault() const;
    bool treeKept() const { return treeActive; }

private:
    void treeBuild(double height);
    void treeKeepOrLetGo(int32_t steps, double height);
    void treeRelease();
    void treeAttach(HalfEdge *he);
    void treeDetach(HalfEdge *he);
    void treeSetArc(HalfEdge *a, HalfEdge *b);
    void treeRefresh(HalfEdge *he);
    void treeRefreshUp(HalfEdge *a, HalfEdge *b, int sizeChange);
    void treeRotateUp(HalfEdge *he);
    bool treeNodeInit(HalfEdge *he);
    HalfEdge *treeSkip(HalfEdge *from, const Site *p, int dir);
    void ruleTailForget();

    RunMemory *memory = nullptr;
    HashSlot *beachHash = nullptr;
    int32_t beachHashSize = 0;
    float xMin = 0;
    float deltaX = 0;
    Site *bottomSite = nullptr;
    NodePool halfEdgePool{};
    HalfEdge *leftEnd = nullptr;
    HalfEdge *rightEnd = nullptr;
    uint64_t halfEdgeStamp = 0;
    int64_t lineLength = 0;  // half-edges on the line
    // The rule tail: the half-edges from ruleTail up to the right sentinel,
    // each marked with ruleTailMark, all of which answer "not right of" for
    // every search (rule_answers.h); empty when ruleTail is the sentinel.
    HalfEdge *ruleTail = nullptr;
    uint32_t ruleTailMark = 0;

    // The skip tree: for runs of finite sites only, built and kept while
    // searches are long (the window rule in beach_line.cpp), or kept from
    // the first search or never built, as the policy says.
    SkipPolicy skipPolicy = SkipPolicy::WhenEarned;
    bool skipsAllowed = false;
    float skipYMax = 0;    // the run's highest site: no search is above it
    float skipAbsMax = 0;  // the run's largest |x| or |y|
    bool treeActive = false;
    HalfEdge *treeRoot = nullptr;
    NodePool skipPool{};
    double beachHeight = 0;
    int64_t windowSearches = 0;
    int64_t windowSteps = 0;
    int64_t walkedSinceTree = 0;
    int32_t treeFailures = 0;
    int64_t treeSkipped = 0;
    int64_t treeChanges = 0;
    int64_t treeSkipWork = 0;  // nodes read and breakpoints proven by skips
};

}  // namespace vor
