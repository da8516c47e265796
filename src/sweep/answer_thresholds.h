// Where the right-of test's computed answer for a half-edge follows from
// p.x alone, whatever the order of the breakpoints around it, for the skip
// tree's passes.
#pragma once

#include <cstdint>

#include "records.h"

namespace vor {

// For finite p with p.y <= yMax: isRightOf answers "right of" for every
// p.x > passRight and "not right of" for every p.x <= passLeft (+infinity
// and -infinity where no such p.x is proven).
struct AnswerThresholds {
    double passRight;
    double passLeft;
};
AnswerThresholds answerThresholds(const Bisector *e, int8_t side, float yMax);

}  // namespace vor
