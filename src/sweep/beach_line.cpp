#include "diagram_generator.h"
