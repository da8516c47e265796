// The graph library's three functions, with a seam for tests: the call's
// allocation numbered failingAllocation fails (the sweep's and the graph
// code's in one sequence; 0 fails none), and allocationsMade, when not
// null, receives how many the call made.
#pragma once

#include <cstdint>

namespace vor {

struct GraphInput {
    int32_t numSites;
    float borderX1;
    float borderX2;
    float borderY1;
    float borderY2;
    float minDistance;
    const float *siteX;
    const float *siteY;
};

struct AllocationSeam {
    int32_t failingAllocation = 0;
    int32_t allocationsMade = 0;
};

struct EdgeOutput {
    float *x1;
    float *y1;
    float *x2;
    float *y2;
    int32_t *site1;
    int32_t *site2;
};

struct CellOutput {
    int32_t *offsets;
    double *x;
    double *y;
    int32_t capacity;
};

struct NeighbourOutput {
    int32_t *offsets;
    int32_t *neighbours;
    int32_t capacity;
};

int32_t computeEdges(const GraphInput &in, const EdgeOutput &out, AllocationSeam *seam);
int32_t computeCells(const GraphInput &in, const CellOutput &out, AllocationSeam *seam);
int32_t computeNeighbours(const GraphInput &in, const NeighbourOutput &out,
                          AllocationSeam *seam);

}  // namespace vor
