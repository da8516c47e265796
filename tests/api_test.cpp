// The exported functions that take site arrays, called as a host program
// calls them: what too few sites give, and which arguments are refused, with
// nothing written either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "voronoi.h"
#include "voronoi_graph.h"

namespace {

constexpr float CANARY = -12345.5f;
constexpr int32_t CANARY_INDEX = -5;
constexpr int32_t ROOM = 8;

// Every output array of every call, filled with canaries.
struct Buffers {
    float segments[4][ROOM];
    int32_t sites[2][ROOM];
    int32_t offsets[ROOM];
    double vertexX[ROOM], vertexY[ROOM];
    int32_t neighbours[ROOM];

    Buffers() {
        for (auto &column : segments)
            for (float &v : column) v = CANARY;
        for (auto &column : sites)
            for (int32_t &v : column) v = CANARY_INDEX;
        for (int32_t i = 0; i < ROOM; ++i) {
            offsets[i] = neighbours[i] = CANARY_INDEX;
            vertexX[i] = vertexY[i] = CANARY;
        }
    }
    bool untouched() const {
        for (int32_t i = 0; i < ROOM; ++i) {
            for (int c = 0; c < 4; ++c)
                if (segments[c][i] != CANARY) return false;
            if (sites[0][i] != CANARY_INDEX || sites[1][i] != CANARY_INDEX) return false;
            if (offsets[i] != CANARY_INDEX || neighbours[i] != CANARY_INDEX) return false;
            if (vertexX[i] != CANARY || vertexY[i] != CANARY) return false;
        }
        return true;
    }
};

enum class Call { Voronoi, Edges, Cells, Neighbours };

const char *nameOf(Call c) {
    switch (c) {
        case Call::Voronoi: return "voronoi";
        case Call::Edges: return "voronoi_edges";
        case Call::Cells: return "voronoi_cells";
        case Call::Neighbours: return "voronoi_neighbours";
    }
    return "?";
}

constexpr int NO_NULL = -1;
constexpr int ALL_NULL = 99;

struct Arguments {
    Call call;
    int32_t n;
    bool nullX, nullY;
    // Which of the call's output arrays is null (in the order of its
    // parameters, offsets left out), NO_NULL or ALL_NULL.
    int nullOutput;
    int32_t capacity;  // voronoi_cells and voronoi_neighbours
};

int32_t run(const Arguments &a, Buffers &b) {
    const float xs[] = {0, 1}, ys[] = {0, 1};
    const float *x = a.nullX ? nullptr : xs;
    const float *y = a.nullY ? nullptr : ys;
    auto out = [&](int index, auto *array) {
        return a.nullOutput == index || a.nullOutput == ALL_NULL ? nullptr : array;
    };
    switch (a.call) {
        case Call::Voronoi:
            return voronoi(a.n, -5, 5, -5, 5, 0, x, y, out(0, b.segments[0]), out(1, b.segments[1]),
                           out(2, b.segments[2]), out(3, b.segments[3]));
        case Call::Edges:
            return voronoi_edges(a.n, -5, 5, -5, 5, 0, x, y, out(0, b.segments[0]),
                                 out(1, b.segments[1]), out(2, b.segments[2]),
                                 out(3, b.segments[3]), out(4, b.sites[0]), out(5, b.sites[1]));
        case Call::Cells:
            return voronoi_cells(a.n, -5, 5, -5, 5, 0, x, y, b.offsets, out(0, b.vertexX),
                                 out(1, b.vertexY), a.capacity);
        case Call::Neighbours:
            return voronoi_neighbours(a.n, 0, x, y, b.offsets, out(0, b.neighbours), a.capacity);
    }
    return 0;
}

std::string describe(const Arguments &a) {
    return std::string(nameOf(a.call)) + "(n " + std::to_string(a.n) +
           (a.nullX ? ", null x" : "") + (a.nullY ? ", null y" : "") + ", null output " +
           std::to_string(a.nullOutput) + ", capacity " + std::to_string(a.capacity) + ")";
}

template <size_t N>
void expectResultWithNothingWritten(const Arguments (&cases)[N], int32_t result) {
    for (const Arguments &a : cases) {
        Buffers b;
        EXPECT_EQ(run(a, b), result) << describe(a);
        EXPECT_TRUE(b.untouched()) << describe(a);
    }
}

// Fewer than two sites have no segment: 0, with or without output arrays,
// and a count of 0 or below reads no site array. voronoi() takes a negative
// count as none; voronoi_edges refuses it (below).
TEST(SiteArguments, FewerThanTwoSitesGiveNoSegment) {
    const Arguments cases[] = {
        {Call::Voronoi, -1000000, true, true, NO_NULL, 0},
        {Call::Voronoi, -1, true, true, NO_NULL, 0},
        {Call::Voronoi, 0, true, true, NO_NULL, 0},
        {Call::Voronoi, 1, false, false, NO_NULL, 0},
        {Call::Voronoi, -1, true, true, ALL_NULL, 0},
        {Call::Voronoi, 0, true, true, ALL_NULL, 0},
        {Call::Voronoi, 1, false, false, ALL_NULL, 0},
        {Call::Edges, 0, true, true, NO_NULL, 0},
        {Call::Edges, 1, false, false, NO_NULL, 0},
        {Call::Edges, 0, true, true, ALL_NULL, 0},
        {Call::Edges, 1, false, false, ALL_NULL, 0},
    };
    expectResultWithNothingWritten(cases, 0);
}

// One rule for the graph library's calls on sites: a negative count, null
// site arrays with a positive count, a null array that the call would write
// or a negative capacity are refused before anything is read or written.
TEST(SiteArguments, InvalidArgumentsAreRefusedWithNothingWritten) {
    const Arguments cases[] = {
        {Call::Edges, -1, false, false, NO_NULL, 0},
        {Call::Edges, -1000000, true, true, ALL_NULL, 0},
        {Call::Edges, 1, true, false, NO_NULL, 0},
        {Call::Edges, 2, false, true, NO_NULL, 0},
        {Call::Edges, 2, false, false, 0, 0},
        {Call::Edges, 2, false, false, 1, 0},
        {Call::Edges, 2, false, false, 2, 0},
        {Call::Edges, 2, false, false, 3, 0},
        {Call::Edges, 2, false, false, 4, 0},
        {Call::Edges, 2, false, false, 5, 0},
        {Call::Cells, -1, false, false, NO_NULL, 4},
        {Call::Cells, 2, true, false, NO_NULL, 4},
        {Call::Cells, 1, false, true, NO_NULL, 4},
        {Call::Cells, 2, false, false, 0, 4},
        {Call::Cells, 2, false, false, 1, 4},
        {Call::Cells, 2, false, false, NO_NULL, -1},
        {Call::Neighbours, -1, false, false, NO_NULL, 1},
        {Call::Neighbours, 2, true, false, NO_NULL, 1},
        {Call::Neighbours, 1, false, true, NO_NULL, 1},
        {Call::Neighbours, 2, false, false, 0, 1},
        {Call::Neighbours, 2, false, false, NO_NULL, -1},
    };
    expectResultWithNothingWritten(cases, VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);
}

// The edge of the rule: no sites and no room is a valid question, and the
// offsets are still written.
TEST(SiteArguments, NoSitesAndNoRoomAreValid) {
    for (Call call : {Call::Cells, Call::Neighbours}) {
        Buffers b;
        EXPECT_EQ(run({call, 0, true, true, ALL_NULL, 0}, b), 0) << nameOf(call);
        EXPECT_EQ(b.offsets[0], 0) << nameOf(call);
    }
}

}  // namespace
