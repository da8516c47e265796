// Node pools, the chunk registry and the run's allocations.
//
// The sweep's records (sites, bisectors, half-edges) are never allocated one
// by one: each pool grows by a chunk of sqrtSiteCount nodes, every chunk is
// entered in the registry, and all chunks are released in one walk over the
// registry; the run's few arrays are released one by one before it. Every
// allocation (arrays, chunks, registry records, output blocks) goes through
// heapAllocate, which numbers them so that tests can make any one of them
// fail; trackedAlloc is the name the run's arrays and chunks use for it.
#include <cstdlib>
#include <cstring>

#include "diagram_generator.h"

namespace vor {

namespace {

// Free nodes keep their link in their first pointer-sized bytes. Nodes of
// 12-byte records are not pointer-aligned, so the link goes through memcpy.
void *readLink(const void *node) {
    void *link;
    std::memcpy(&link, node, sizeof link);
    return link;
}

void writeLink(void *node, void *link) { std::memcpy(node, &link, sizeof link); }

}  // namespace

void *DiagramGenerator::heapAllocate(std::size_t byteCount) {
    ++allocationCount;
    void *block = nullptr;
    if (allocationCount != failingAllocation)
        block = std::malloc(byteCount == 0 ? 1 : byteCount);
    if (block == nullptr) allocationFailed = true;
    return block;
}

void DiagramGenerator::heapRelease(void *block) { std::free(block); }

void DiagramGenerator::failAllocationNumber(int32_t k) { failingAllocation = k; }

void *DiagramGenerator::trackedAlloc(std::size_t byteCount) {
    return heapAllocate(byteCount);
}

void DiagramGenerator::poolInit(NodePool &pool, int32_t nodeSize) {
    pool.freeHead = nullptr;
    pool.nodeSize = nodeSize;
}

void *DiagramGenerator::poolTake(NodePool &pool) {
    if (pool.freeHead == nullptr) {
        const std::size_t nodeSize = static_cast<std::size_t>(pool.nodeSize);
        const std::size_t nodeCount = static_cast<std::size_t>(sqrtSiteCount);
        auto *chunk = static_cast<unsigned char *>(trackedAlloc(nodeCount * nodeSize));
        if (chunk == nullptr) return nullptr;
        auto *record = static_cast<ChunkRecord *>(heapAllocate(sizeof(ChunkRecord)));
        if (record == nullptr) {
            // The registry stays as it was; the chunk would be unreachable.
            heapRelease(chunk);
            return nullptr;
        }
        record->memory = chunk;
        record->next = nullptr;
        chunkListTail->next = record;
        chunkListTail = record;
        for (std::size_t i = 0; i < nodeCount; ++i) poolGive(chunk + i * nodeSize, pool);
    }
    void *node = pool.freeHead;
    pool.freeHead = readLink(node);
    return node;
}

void DiagramGenerator::poolGive(void *node, NodePool &pool) {
    writeLink(node, pool.freeHead);
    pool.freeHead = node;
}

void DiagramGenerator::releaseRunMemory() {
    heapRelease(sites);
    sites = nullptr;
    heapRelease(siteOrder);
    siteOrder = nullptr;
    heapRelease(beachHash);
    beachHash = nullptr;
    heapRelease(queueHeap);
    queueHeap = nullptr;
    heapRelease(queueBuckets);
    queueBuckets = nullptr;
    ChunkRecord *record = chunkSentinel.next;
    while (record != nullptr) {
        ChunkRecord *next = record->next;
        heapRelease(record->memory);
        heapRelease(record);
        record = next;
    }
    chunkSentinel.memory = nullptr;
    chunkSentinel.next = nullptr;
    chunkListHead = &chunkSentinel;
    chunkListTail = &chunkSentinel;
}

}  // namespace vor
