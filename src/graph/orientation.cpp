// The cross product becomes 16 exact products of the coordinates' parts
// (expansion.h), whose exact sum has the sign of its largest component.
#include "orientation.h"

#include <cmath>

#include "expansion.h"

namespace vor {

int orientation(double ox, double oy, double ax, double ay, double bx, double by) {
    const double left = (ax - ox) * (by - oy);
    const double right = (ay - oy) * (bx - ox);
    const double det = left - right;
    const double bound = ROUNDED_TURN_ERROR * (std::fabs(left) + std::fabs(right));
    // Both tests are strict, so a tie goes on to the exact stage: with a equal to o, left, right,
    // det and bound are all 0 and neither test returns.
    if (det > bound) return 1;
    if (-det > bound) return -1;

    // Each difference is kept as its rounded value plus its rounding error, so nothing lost in the
    // subtraction can change the sign.
    const ExactParts dax = twoDiff(ax, ox), day = twoDiff(ay, oy);
    const ExactParts dbx = twoDiff(bx, ox), dby = twoDiff(by, oy);
    const double aX[2] = {dax.value, dax.error}, aY[2] = {day.value, day.error};
    const double bX[2] = {dbx.value, dbx.error}, bY[2] = {dby.value, dby.error};
    double e[17];
    int size = 0;
    // Four rounds add four components each, at most 16, which fit in e.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const ExactParts plus = twoProduct(aX[i], bY[j]);
            const ExactParts minus = twoProduct(aY[i], bX[j]);
            size = growExpansion(e, size, plus.error);
            size = growExpansion(e, size, plus.value);
            // Negation is exact, so adding both negated parts subtracts the whole product.
            size = growExpansion(e, size, -minus.error);
            size = growExpansion(e, size, -minus.value);
        }
    // An empty expansion is an exact zero, and must return before e[size - 1] is read.
    if (size == 0) return 0;
    return e[size - 1] > 0 ? 1 : -1;
}

}  // namespace vor
