#include "diagram_generator.h"

namespace vor {

bool DiagramGenerator::runSweep() { return true; }

bool DiagramGenerator::abandonRun() {
    releaseRunMemory();
    releaseSegments();
    return false;
}

}  // namespace vor
