// RunMemory: every allocation of one run, numbered, with one sticky failure.
//
// The sweep's records (sites, bisectors, half-edges, skip-tree nodes) come
// from node pools that grow by chunks of a fixed node count; every chunk is
// entered in the registry and all of them are released in one walk. The
// run's arrays and output blocks are allocated and released one by one
// through allocate/release. Every allocation is numbered from 1 in the run,
// so that tests can make any one of them fail; any failure is remembered
// until the next run starts, and the sweep gives the run up on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records.h"

namespace vor {

class RunMemory {
public:
    RunMemory();
    ~RunMemory();
    RunMemory(const RunMemory &) = delete;
    RunMemory &operator=(const RunMemory &) = delete;

    // Numbering starts again at 1 and the failure is forgotten.
    void startRun();
    // Nodes per chunk of every pool from now on (at least 1).
    void setChunkNodes(int32_t nodes);
    void failAllocationNumber(int32_t k);

    void *allocate(std::size_t byteCount);
    void release(void *block);
    // A failure that is not an allocation's own (a size past the type's
    // range), so that it ends the run like one.
    void markFailed();

    void poolInit(NodePool &pool, int32_t nodeSize);
    void *poolTake(NodePool &pool);
    void poolGive(void *node, NodePool &pool);
    // Every chunk of every pool; the pools must be initialised again.
    void releaseChunks();

    bool failed() const { return allocationFailed; }
    int32_t allocationsMade() const { return allocationCount; }
    // The registry, oldest chunk first (for tests of the pools).
    const ChunkRecord *firstChunk() const { return chunkSentinel.next; }

private:
    // The sentinel is part of the object, so the registry can never be left
    // without one by a failed allocation.
    ChunkRecord chunkSentinel{};
    ChunkRecord *chunkListTail = &chunkSentinel;
    int32_t chunkNodes = 1;
    int32_t allocationCount = 0;
    int32_t failingAllocation = 0;
    bool allocationFailed = false;
};

}  // namespace vor
