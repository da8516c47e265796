#include "nearest_site.h"
