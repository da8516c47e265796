// Where the right-of test's computed answer for a half-edge follows from
// p.x alone, whatever the order of the breakpoints around it, for the skip
// tree's passes.
#pragma once

#include <cstdint>

#include "records.h"

namespace vor {

// What the thresholds take from the run's sites: every search's p is one
// of them, the bisector's sites too.
struct SiteExtent {
    float yMax;    // the highest site
    float absMax;  // the largest |x| or |y|
};

// For p with u.y <= p.y <= yMax (u = e->region[1], the upper site): isRightOf
// answers "right of" for every p.x > passRight and "not right of" for every
// p.x <= passLeft (+infinity and -infinity where no such p.x is proven).
struct AnswerThresholds {
    double passRight;
    double passLeft;
};
AnswerThresholds answerThresholds(const Bisector *e, int8_t side, SiteExtent sites);

}  // namespace vor
