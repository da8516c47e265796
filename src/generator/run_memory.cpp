// Node pools, the chunk registry and the run's numbered allocations.
#include <cstring>

#include "run_memory.h"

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

RunMemory::RunMemory() = default;

RunMemory::RunMemory(Allocator &shared) : allocator(&shared) {}

RunMemory::~RunMemory() { releaseChunks(); }

void RunMemory::startRun() {
    if (allocator == &own) own.restart();
}

void RunMemory::setChunkNodes(int32_t nodes) { chunkNodes = nodes < 1 ? 1 : nodes; }

void RunMemory::poolInit(NodePool &pool, int32_t nodeSize) {
    pool.freeHead = nullptr;
    pool.nodeSize = nodeSize;
}

void *RunMemory::poolTake(NodePool &pool) {
    if (pool.freeHead == nullptr) {
        const std::size_t nodeSize = static_cast<std::size_t>(pool.nodeSize);
        const std::size_t nodeCount = static_cast<std::size_t>(chunkNodes);
        auto *chunk = static_cast<unsigned char *>(allocate(nodeCount * nodeSize));
        if (chunk == nullptr) return nullptr;
        auto *record = static_cast<ChunkRecord *>(allocate(sizeof(ChunkRecord)));
        if (record == nullptr) {
            // The registry stays as it was; the chunk would be unreachable.
            release(chunk);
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

void RunMemory::poolGive(void *node, NodePool &pool) {
    writeLink(node, pool.freeHead);
    pool.freeHead = node;
}

void RunMemory::releaseChunks() {
    ChunkRecord *record = chunkSentinel.next;
    while (record != nullptr) {
        ChunkRecord *next = record->next;
        release(record->memory);
        release(record);
        record = next;
    }
    chunkSentinel.next = nullptr;
    chunkListTail = &chunkSentinel;
}

}  // namespace vor
