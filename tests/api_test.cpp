// The exported function, called as a host program calls it.
#include <gtest/gtest.h>

#include <vector>

#include "voronoi.h"

namespace {

constexpr float CANARY = -12345.5f;

// Four output arrays with guard entries, all filled with a canary.
struct Outputs {
    explicit Outputs(size_t capacity) : x1(capacity + 4, CANARY), y1(x1), x2(x1), y2(x1) {}
    std::vector<float> x1, y1, x2, y2;
    bool untouchedFrom(size_t index) const {
        for (size_t i = index; i < x1.size(); ++i)
            if (x1[i] != CANARY || y1[i] != CANARY || x2[i] != CANARY || y2[i] != CANARY)
                return false;
        return true;
    }
};

TEST(Api, FewerThanTwoSitesWriteNothing) {
    const float xs[] = {1};
    const float ys[] = {2};
    for (int32_t n : {-1, -1000000, 0, 1}) {
        Outputs out(4);
        // A count of 0 or below may not read the site arrays: pass null.
        const float *sx = n > 0 ? xs : nullptr;
        const float *sy = n > 0 ? ys : nullptr;
        EXPECT_EQ(voronoi(n, -10, 10, -10, 10, 0, sx, sy, out.x1.data(), out.y1.data(),
                          out.x2.data(), out.y2.data()),
                  0)
            << n;
        EXPECT_TRUE(out.untouchedFrom(0)) << n;
        EXPECT_EQ(voronoi(n, -10, 10, -10, 10, 0, sx, sy, nullptr, nullptr, nullptr, nullptr),
                  0);
    }
}

}  // namespace
