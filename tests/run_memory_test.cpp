// The run's memory: node pools, the chunk registry, numbered allocations.
#include <gtest/gtest.h>

#include <vector>

#include "diagram_generator.h"
#include "run_memory.h"

namespace vor {
namespace {

// Chunks in the registry.
int registryLength(const RunMemory &m) {
    int n = 0;
    for (const ChunkRecord *r = m.firstChunk(); r != nullptr; r = r->next) ++n;
    return n;
}

const ChunkRecord *lastChunk(const RunMemory &m) {
    const ChunkRecord *r = m.firstChunk();
    while (r != nullptr && r->next != nullptr) r = r->next;
    return r;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.setChunkNodes(3);
        m.poolInit(pool, sizeof(Site));
    }
    RunMemory m;
    NodePool pool{};
};

TEST_F(PoolTest, ChunkNodesComeOutFromTheHighestAddressDown) {
    auto *first = static_cast<unsigned char *>(m.poolTake(pool));
    ASSERT_EQ(registryLength(m), 1);
    auto *chunk = static_cast<unsigned char *>(lastChunk(m)->memory);
    EXPECT_EQ(first, chunk + 2 * sizeof(Site));
    EXPECT_EQ(m.poolTake(pool), chunk + sizeof(Site));
    EXPECT_EQ(m.poolTake(pool), chunk);
    EXPECT_EQ(registryLength(m), 1);

    auto *second = static_cast<unsigned char *>(m.poolTake(pool));
    EXPECT_EQ(registryLength(m), 2);
    EXPECT_EQ(second, static_cast<unsigned char *>(lastChunk(m)->memory) + 2 * sizeof(Site));
    EXPECT_EQ(m.firstChunk()->memory, chunk);
}

TEST_F(PoolTest, GivenNodeIsTakenNextAheadOfFreshOnes) {
    void *a = m.poolTake(pool);
    Site outside{};
    m.poolGive(a, pool);
    m.poolGive(&outside, pool);  // a node that lives in no chunk
    EXPECT_EQ(m.poolTake(pool), &outside);
    EXPECT_EQ(m.poolTake(pool), a);
    EXPECT_EQ(registryLength(m), 1);
}

TEST_F(PoolTest, FailedChunkOrRecordLeavesPoolAndRegistryUnchanged) {
    // Allocation 1 is the chunk, allocation 2 its registry record.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        RunMemory fresh;
        NodePool bisectors{};
        fresh.setChunkNodes(3);
        fresh.poolInit(bisectors, sizeof(Bisector));
        fresh.failAllocationNumber(failing);
        EXPECT_EQ(fresh.poolTake(bisectors), nullptr);
        EXPECT_EQ(registryLength(fresh), 0);
        EXPECT_EQ(bisectors.freeHead, nullptr);
        EXPECT_TRUE(fresh.failed());
        // A later take tries again; the failure stays until the next run.
        EXPECT_NE(fresh.poolTake(bisectors), nullptr);
        EXPECT_EQ(registryLength(fresh), 1);
        EXPECT_TRUE(fresh.failed());
        fresh.startRun();
        EXPECT_FALSE(fresh.failed());
    }
}

TEST_F(PoolTest, TwoNodeChunksForTinyRuns) {
    m.setChunkNodes(2);
    NodePool halfEdges{};
    m.poolInit(halfEdges, sizeof(HalfEdge));
    m.poolTake(halfEdges);
    m.poolTake(halfEdges);
    EXPECT_EQ(registryLength(m), 1);
    m.poolTake(halfEdges);
    EXPECT_EQ(registryLength(m), 2);
}

TEST(RunMemoryRelease, ReleaseRunMemoryClearsEverythingAndIsIdempotent) {
    DiagramGenerator g;
    g.memory.setChunkNodes(3);
    g.memory.poolInit(g.sitePool, sizeof(Site));
    Site bottom{0, 0, 0};
    ASSERT_TRUE(g.beach.beachInit(g.memory, BeachSetup{nullptr, 0, 2, 0, 1, &bottom,
                                                       SkipPolicy::WhenEarned}));
    g.sites = static_cast<Site *>(g.memory.allocate(4 * sizeof(Site)));
    // A falling y range puts the queue in its bucket lists at once, so that
    // both of its arrays are held.
    g.queue.queueInit(g.memory, QueueSetup{2, 0, -1});
    for (int i = 0; i < 7; ++i) g.memory.poolTake(g.sitePool);
    HalfEdge h{};
    ASSERT_TRUE(g.queue.queueInsert(&h, static_cast<Site *>(g.memory.poolTake(g.sitePool)), 0));
    ASSERT_FALSE(g.memory.failed());
    ASSERT_EQ(registryLength(g.memory), 4);  // three of sites, one of half-edges
    for (int round = 0; round < 2; ++round) {
        g.releaseRunMemory();
        EXPECT_EQ(g.sites, nullptr);
        EXPECT_TRUE(g.queue.queueEmpty());
        EXPECT_EQ(registryLength(g.memory), 0);
    }
}

}  // namespace
}  // namespace vor
