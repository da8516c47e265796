// Numbers as the tool writes them: the shortest decimal text that reads
// back as the same value, whatever the locale.
#pragma once

#include <string>

namespace vcli {

// The shortest text that reads back as the same 32-bit float.
std::string formatFloat(float v);

// The shortest text that reads back as the same double.
std::string formatDouble(double v);

// A double that holds a 32-bit float exactly (a box side, a site) as that
// float's shortest text, "0.35" rather than "0.3499999940395355"; any
// other double as its own shortest text.
std::string formatCoordinate(double v);

}  // namespace vcli
