// The run's memory: node pools, the chunk registry, numbered allocations.
#include <gtest/gtest.h>

#include <vector>

#include "beach_line.h"
#include "event_queue.h"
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

// A run gives its memory back through its owners: the queue's and the beach
// line's arrays by their release(), its own arrays one by one, every pool's
// chunks in one walk. Each step is safe before its owner is set up and
// again after it has given everything back; LeakSanitizer names whatever is
// left.
TEST(RunMemoryRelease, OwnersAndChunksGiveEverythingBackAndCanDoItAgain) {
    RunMemory memory;
    BeachLine beach;
    EventQueue queue;
    // A run that fails before it sets up its line and queue releases them.
    beach.release();
    queue.release();

    memory.setChunkNodes(3);
    NodePool sitePool{};
    memory.poolInit(sitePool, sizeof(Site));
    Site bottom{0, 0, 0};
    ASSERT_TRUE(beach.beachInit(memory, BeachSetup{nullptr, 0, 2, 0, 1, &bottom,
                                                   SkipPolicy::WhenEarned}));
    void *sites = memory.allocate(4 * sizeof(Site));
    // A falling y range puts the queue in its bucket lists at once, so that
    // both of its arrays are held.
    queue.queueInit(memory, QueueSetup{2, 0, -1});
    for (int i = 0; i < 7; ++i) memory.poolTake(sitePool);
    HalfEdge h{};
    ASSERT_TRUE(queue.queueInsert(&h, static_cast<Site *>(memory.poolTake(sitePool)), 0));
    ASSERT_FALSE(memory.failed());
    ASSERT_EQ(registryLength(memory), 4);  // three of sites, one of half-edges
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        memory.release(sites);
        sites = nullptr;
        beach.release();
        queue.release();
        memory.releaseChunks();
        EXPECT_TRUE(queue.queueEmpty());
        EXPECT_EQ(registryLength(memory), 0);
    }
}

}  // namespace
}  // namespace vor
