// A search tree over the beach line, for inputs whose hash walks grow long.
//
// The tree is a treap: in-order it is the line from left to right (the
// sentinels stay outside it), and every node's priority is at least its
// children's, which keeps its expected depth logarithmic whatever the order
// of insertions. The line's own links give each insertion its place, so an
// insertion or a removal costs O(1) expected rotations, and a search costs
// one right-of test per level.
#include "diagram_generator.h"

namespace vor {

void DiagramGenerator::treeBuild() {
    // Cartesian tree of the line in one pass: the right spine is the path
    // from the newest node up; each node pops the spine nodes of lower
    // priority and takes them as its left subtree.
    treeRoot = nullptr;
    HalfEdge *spine = nullptr;
    for (HalfEdge *he = leftEnd->right; he != rightEnd; he = he->right) {
        HalfEdge *below = nullptr;
        while (spine != nullptr && spine->treePriority < he->treePriority) {
            below = spine;
            spine = spine->treeParent;
        }
        he->treeChild[0] = below;
        he->treeChild[1] = nullptr;
        if (below != nullptr) below->treeParent = he;
        he->treeParent = spine;
        if (spine != nullptr)
            spine->treeChild[1] = he;
        else
            treeRoot = he;
        spine = he;
    }
    treeActive = true;
}

HalfEdge *DiagramGenerator::treeLeftBound(const Site *p) const {
    HalfEdge *result = leftEnd;
    for (HalfEdge *he = treeRoot; he != nullptr;) {
        if (isRightOf(he, p)) {
            result = he;
            he = he->treeChild[1];
        } else {
            he = he->treeChild[0];
        }
    }
    return result;
}

bool DiagramGenerator::treeBefore(const HalfEdge *a, const HalfEdge *b) const {
    if (a == b) return false;
    if (a == leftEnd || b == rightEnd) return true;
    if (a == rightEnd || b == leftEnd) return false;
    int32_t depthA = 0, depthB = 0;
    for (const HalfEdge *x = a->treeParent; x != nullptr; x = x->treeParent) ++depthA;
    for (const HalfEdge *x = b->treeParent; x != nullptr; x = x->treeParent) ++depthB;
    const HalfEdge *upA = a, *upB = b, *childA = nullptr, *childB = nullptr;
    for (; depthA > depthB; --depthA) childA = upA, upA = upA->treeParent;
    for (; depthB > depthA; --depthB) childB = upB, upB = upB->treeParent;
    if (upA == b) return childA == b->treeChild[0];  // a lies below b
    if (upB == a) return childB == a->treeChild[1];  // b lies below a
    while (upA != upB) {
        childA = upA, upA = upA->treeParent;
        childB = upB, upB = upB->treeParent;
    }
    return childA == upA->treeChild[0];
}

void DiagramGenerator::treeRotateUp(HalfEdge *he) {
    HalfEdge *parent = he->treeParent;
    HalfEdge *grand = parent->treeParent;
    const int side = parent->treeChild[1] == he ? 1 : 0;
    HalfEdge *inner = he->treeChild[1 - side];
    parent->treeChild[side] = inner;
    if (inner != nullptr) inner->treeParent = parent;
    he->treeChild[1 - side] = parent;
    parent->treeParent = he;
    he->treeParent = grand;
    if (grand == nullptr)
        treeRoot = he;
    else
        grand->treeChild[grand->treeChild[1] == parent ? 1 : 0] = he;
}

void DiagramGenerator::treeInsertAfter(HalfEdge *lb, HalfEdge *he) {
    // he is already linked into the line after lb. In-order it goes right
    // after lb: as lb's right child when lb has none, otherwise as the left
    // child of its successor on the line, the leftmost node of lb's right
    // subtree.
    HalfEdge *next = he->right;
    he->treeChild[0] = nullptr;
    he->treeChild[1] = nullptr;
    if (lb == leftEnd && next == rightEnd) {
        he->treeParent = nullptr;
        treeRoot = he;
        return;
    }
    if (lb != leftEnd && lb->treeChild[1] == nullptr) {
        lb->treeChild[1] = he;
        he->treeParent = lb;
    } else {
        next->treeChild[0] = he;
        he->treeParent = next;
    }
    while (he->treeParent != nullptr && he->treeParent->treePriority < he->treePriority)
        treeRotateUp(he);
}

void DiagramGenerator::treeRemove(HalfEdge *he) {
    // Rotate it down below its higher-priority child until it is a leaf.
    for (;;) {
        HalfEdge *l = he->treeChild[0];
        HalfEdge *r = he->treeChild[1];
        if (l == nullptr && r == nullptr) break;
        HalfEdge *up = (r == nullptr || (l != nullptr && l->treePriority > r->treePriority)) ? l : r;
        treeRotateUp(up);
    }
    HalfEdge *parent = he->treeParent;
    if (parent == nullptr)
        treeRoot = nullptr;
    else
        parent->treeChild[parent->treeChild[1] == he ? 1 : 0] = nullptr;
}

}  // namespace vor
