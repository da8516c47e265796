#include "planar_graph.h"
