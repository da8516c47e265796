// The skip tree's bookkeeping: after every change of the line, the treap
// holds the line in order, its priorities are heap-ordered, and every
// summary and size is what a refresh from its children would give. The
// refresh stops as soon as a summary comes out unchanged, so a level it
// wrongly leaves stale shows here even where no search would notice.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "diagram_generator.h"

namespace vor {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

class BeachTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.sqrtSiteCount = 3;
        g.xMin = 0;
        g.deltaX = 16;
        g.poolInit(g.sitePool, sizeof(Site));
        g.poolInit(g.bisectorPool, sizeof(Bisector));
        g.bottomSite = &bottom;
        g.skipPolicy = SkipPolicy::Always;
        ASSERT_TRUE(g.beachInit());
        ASSERT_TRUE(g.treeActive);
        g.beachHeight = 100;  // above every site: the band kind is valid
    }

    // The line, left to right, without the sentinels.
    std::vector<HalfEdge *> line() const {
        std::vector<HalfEdge *> v;
        for (HalfEdge *he = g.leftEnd->right; he != g.rightEnd; he = he->right) v.push_back(he);
        return v;
    }

    void inOrder(HalfEdge *t, std::vector<HalfEdge *> &out) const {
        if (t == nullptr) return;
        inOrder(t->skip->child[0], out);
        out.push_back(t);
        inOrder(t->skip->child[1], out);
    }

    // Children before parents, so that each node's refresh reads children
    // already checked.
    ::testing::AssertionResult summariesHold(HalfEdge *t) {
        if (t == nullptr) return ::testing::AssertionSuccess();
        for (HalfEdge *c : t->skip->child) {
            if (c == nullptr) continue;
            if (c->skip->parent != t) return ::testing::AssertionFailure() << "parent link";
            if (c->skip->priority > t->skip->priority)
                return ::testing::AssertionFailure() << "priority order";
            const ::testing::AssertionResult below = summariesHold(c);
            if (!below) return below;
        }
        const SkipSummary kept = t->skip->sum;
        const int64_t keptSize = t->skip->size;
        g.treeRefresh(t);
        if (std::memcmp(&kept, &t->skip->sum, sizeof kept) != 0)
            return ::testing::AssertionFailure() << "stale summary";
        if (keptSize != t->skip->size)
            return ::testing::AssertionFailure()
                   << "size " << keptSize << ", subtree has " << t->skip->size;
        return ::testing::AssertionSuccess();
    }

    void expectConsistent() {
        std::vector<HalfEdge *> tree;
        inOrder(g.treeRoot, tree);
        ASSERT_EQ(tree, line());
        if (g.treeRoot != nullptr) {
            ASSERT_EQ(g.treeRoot->skip->parent, nullptr);
        }
        ASSERT_TRUE(summariesHold(g.treeRoot));
    }

    Site bottom{0, 0, 0};
    DiagramGenerator g;
};

// Random site events and removals on a line of unrelated half-edges (both
// kinds, both sides, upper sites at random), and arcs remade with heights
// from a small set, so that equal summaries, where the refresh stops, are
// common.
TEST_F(BeachTreeTest, SummariesAndSizesHoldAfterEveryChange) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coordinate(0, 16);
        std::vector<Site> sites(64);
        for (Site &s : sites) s = Site{coordinate(rng), coordinate(rng), 0};
        const double heights[] = {-INF, INF, 20, 30, 40};
        std::vector<HalfEdge *> onLine;
        for (int step = 0; step < 600; ++step) {
            const uint32_t what = rng() % 8;
            if (what < 4 || onLine.size() < 2) {
                Site *a = &sites[rng() % sites.size()];
                Site *b = &sites[rng() % sites.size()];
                if (a->y == b->y) continue;
                if (a->y > b->y) std::swap(a, b);
                HalfEdge *he = g.halfEdgeCreate(g.bisectSites(a, b), int8_t(rng() % 2));
                ASSERT_NE(he, nullptr);
                HalfEdge *after = onLine.empty() || rng() % 8 == 0
                                      ? g.leftEnd
                                      : onLine[rng() % onLine.size()];
                g.beachInsertAfter(after, he);
                onLine.push_back(he);
            } else if (what < 7) {
                const size_t k = rng() % onLine.size();
                g.beachDelete(onLine[k]);
                onLine.erase(onLine.begin() + long(k));
            } else {
                HalfEdge *he = onLine[rng() % onLine.size()];
                he->skip->own.negMinArcLeft = -heights[rng() % 5];
                g.treeRefreshUp(he, he, 0);
            }
            ASSERT_NO_FATAL_FAILURE(expectConsistent()) << "step " << step;
        }
        while (!onLine.empty()) {
            g.beachDelete(onLine.back());
            onLine.pop_back();
            ASSERT_NO_FATAL_FAILURE(expectConsistent());
        }
    }
}

}  // namespace
}  // namespace vor
