#include "cell_measures.h"
