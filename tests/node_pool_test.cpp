// Node pools and the chunk registry.
#include <gtest/gtest.h>

#include <vector>

#include "diagram_generator.h"

namespace vor {
namespace {

// Drives the node pools of a DiagramGenerator through poolInit, poolTake and poolGive, and watches
// the linked chunk registry to see when a take had to allocate. The fixture prepares a site pool
// with a sqrtSiteCount of 3, which is also the number of nodes in a chunk. The registry starts
// with one record whose memory is null, so a count of 2 means one chunk. Blocks from trackedAlloc
// add no record. In these tests sqrtSiteCount is set before poolInit, and poolInit comes before
// the first take.
int registryLength(const DiagramGenerator &g) {
    int n = 0;
    for (const ChunkRecord *r = g.chunkListHead; r != nullptr; r = r->next) ++n;
    return n;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.sqrtSiteCount = 3;
        g.poolInit(g.sitePool, sizeof(Site));
    }
    DiagramGenerator g;
};

TEST_F(PoolTest, ChunkNodesComeOutFromTheHighestAddressDown) {
    auto *first = static_cast<unsigned char *>(g.poolTake(g.sitePool));
    // An ASSERT, because the next line needs the tail record to be the new chunk and not the empty
    // one.
    ASSERT_EQ(registryLength(g), 2);
    auto *chunk = static_cast<unsigned char *>(g.chunkListTail->memory);
    EXPECT_EQ(first, chunk + 2 * sizeof(Site));
    EXPECT_EQ(g.poolTake(g.sitePool), chunk + sizeof(Site));
    EXPECT_EQ(g.poolTake(g.sitePool), chunk);
    EXPECT_EQ(registryLength(g), 2);

    // The fourth take finds the three nodes of the first chunk used up, so it opens a second
    // chunk.
    auto *second = static_cast<unsigned char *>(g.poolTake(g.sitePool));
    EXPECT_EQ(registryLength(g), 3);
    EXPECT_EQ(second, static_cast<unsigned char *>(g.chunkListTail->memory) + 2 * sizeof(Site));
    // Records are appended at the tail: the empty one stays in front and the older chunk follows
    // it.
    EXPECT_EQ(g.chunkListHead->memory, nullptr);
    EXPECT_EQ(g.chunkListHead->next->memory, chunk);
}

TEST_F(PoolTest, GivenNodeIsTakenNextAheadOfFreshOnes) {
    void *a = g.poolTake(g.sitePool);
    Site outside{};
    g.poolGive(a, g.sitePool);
    g.poolGive(&outside, g.sitePool);  // a node that lives in no chunk
    EXPECT_EQ(g.poolTake(g.sitePool), &outside);
    EXPECT_EQ(g.poolTake(g.sitePool), a);
    EXPECT_EQ(registryLength(g), 2);
}

TEST_F(PoolTest, FailedChunkOrRecordLeavesPoolAndRegistryUnchanged) {
    // Allocation 1 is the chunk, allocation 2 its registry record.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        // A generator per case, so that the failure flag and registry of case 1 can't leak into
        // case 2.
        DiagramGenerator fresh;
        fresh.sqrtSiteCount = 3;
        fresh.poolInit(fresh.bisectorPool, sizeof(Bisector));
        fresh.failAllocationNumber(failing);
        EXPECT_EQ(fresh.poolTake(fresh.bisectorPool), nullptr);
        EXPECT_EQ(registryLength(fresh), 1);
        EXPECT_EQ(fresh.bisectorPool.freeHead, nullptr);
        EXPECT_TRUE(fresh.allocationFailed);
        // A later take tries again.
        EXPECT_NE(fresh.poolTake(fresh.bisectorPool), nullptr);
        EXPECT_EQ(registryLength(fresh), 2);
    }
}

TEST_F(PoolTest, TwoNodeChunksForTinyRuns) {
    // Two takes use up a chunk of two, and the third opens the next.
    g.sqrtSiteCount = 2;
    g.poolInit(g.halfEdgePool, sizeof(HalfEdge));
    g.poolTake(g.halfEdgePool);
    g.poolTake(g.halfEdgePool);
    EXPECT_EQ(registryLength(g), 2);
    g.poolTake(g.halfEdgePool);
    EXPECT_EQ(registryLength(g), 3);
}

TEST_F(PoolTest, ReleaseRunMemoryClearsEverythingAndIsIdempotent) {
    g.sites = static_cast<Site *>(g.trackedAlloc(4 * sizeof(Site)));
    g.beachHash = static_cast<HashSlot *>(g.trackedAlloc(4 * sizeof(HashSlot)));
    g.queueHeap = static_cast<QueueEntry *>(g.trackedAlloc(4 * sizeof(QueueEntry)));
    g.queueBuckets = static_cast<HalfEdge *>(g.trackedAlloc(4 * sizeof(HalfEdge)));
    for (int i = 0; i < 7; ++i) g.poolTake(g.sitePool);
    // Seven nodes at three per chunk need three chunks, plus the empty record: 4.
    ASSERT_EQ(registryLength(g), 4);
    // The second round releases when the pointers are already null and the registry is already
    // down to its empty record.
    for (int round = 0; round < 2; ++round) {
        g.releaseRunMemory();
        EXPECT_EQ(g.sites, nullptr);
        EXPECT_EQ(g.beachHash, nullptr);
        EXPECT_EQ(g.queueBuckets, nullptr);
        EXPECT_EQ(g.queueHeap, nullptr);
        EXPECT_EQ(registryLength(g), 1);
        EXPECT_EQ(g.chunkListHead, g.chunkListTail);
        EXPECT_EQ(g.chunkListHead->memory, nullptr);
    }
}

}  // namespace
}  // namespace vor
