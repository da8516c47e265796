// RunMemory: the node pools of one run, over the call's Allocator.
//
// The sweep's records (sites, bisectors, half-edges, skip-tree nodes) come
// from node pools that grow by chunks of a fixed node count; every chunk is
// entered in the registry and all of them are released in one walk. The
// run's arrays and output blocks are allocated and released one by one
// through allocate/release. Every block comes from one Allocator, which
// numbers them and keeps the one sticky failure that the sweep gives the
// run up on: the run's own (voronoi: one run per call), or the graph call's
// that the run is part of, so that the call's allocations are numbered as
// one sequence.
#pragma once

#include <cstddef>
#include <cstdint>

#include "allocator.h"
#include "records.h"

namespace vor {

class RunMemory {
public:
    // With an allocator of its own.
    RunMemory();
    // With the call's allocator, which must outlive it.
    explicit RunMemory(Allocator &shared);
    ~RunMemory();
    RunMemory(const RunMemory &) = delete;
    RunMemory &operator=(const RunMemory &) = delete;

    // An allocator of its own numbers from 1 again and forgets its
    // failure; a shared one numbers the whole call and is left as it is.
    void startRun();
    // Nodes per chunk of every pool from now on (at least 1).
    void setChunkNodes(int32_t nodes);
    void failAllocationNumber(int32_t k) { allocator->failAllocationNumber(k); }

    void *allocate(std::size_t byteCount) { return allocator->allocate(byteCount); }
    void release(void *block) { Allocator::release(block); }
    // A failure that is not an allocation's own (a size past the type's
    // range), so that it ends the run like one.
    void markFailed() { allocator->markFailed(); }

    void poolInit(NodePool &pool, int32_t nodeSize);
    void *poolTake(NodePool &pool);
    void poolGive(void *node, NodePool &pool);
    // Every chunk of every pool; the pools must be initialised again.
    void releaseChunks();

    bool failed() const { return allocator->failed(); }
    int32_t allocationsMade() const { return allocator->allocationsMade(); }
    // The registry, oldest chunk first (for tests of the pools).
    const ChunkRecord *firstChunk() const { return chunkSentinel.next; }

private:
    // The sentinel is part of the object, so the registry can never be left
    // without one by a failed allocation.
    ChunkRecord chunkSentinel{};
    ChunkRecord *chunkListTail = &chunkSentinel;
    int32_t chunkNodes = 1;
    Allocator own;
    Allocator *allocator = &own;
};

}  // namespace vor
