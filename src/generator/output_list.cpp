// The list of emitted segments, newest first.
#include "diagram_generator.h"

namespace vor {

void DiagramGenerator::emitSegment(float x1, float y1, float x2, float y2) {
    auto *segment = static_cast<OutputSegment *>(heapAllocate(sizeof(OutputSegment)));
    if (segment == nullptr) return;  // allocationFailed now ends the run
    segment->x1 = x1;
    segment->y1 = y1;
    segment->x2 = x2;
    segment->y2 = y2;
    segment->next = segmentListHead;
    segmentListHead = segment;
}

void DiagramGenerator::resetSegmentIterator() { segmentCursor = segmentListHead; }

bool DiagramGenerator::nextSegment(float &x1, float &y1, float &x2, float &y2) {
    if (segmentCursor == nullptr) return false;
    x1 = segmentCursor->x1;
    y1 = segmentCursor->y1;
    x2 = segmentCursor->x2;
    y2 = segmentCursor->y2;
    segmentCursor = segmentCursor->next;
    return true;
}

void DiagramGenerator::releaseSegments() {
    OutputSegment *segment = segmentListHead;
    while (segment != nullptr) {
        OutputSegment *next = segment->next;
        heapRelease(segment);
        segment = next;
    }
    segmentListHead = nullptr;
    releaseTopology();
}

}  // namespace vor
