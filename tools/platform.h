// What voronoi-cli asks of the operating system beyond standard C++.
#pragma once

#include <string>

namespace vcli {

// Whether standard input is a terminal (someone would have to type sites).
bool standardInputIsTerminal();

// The keys that end typed input on this system, for the hint.
const char *endOfInputKeys();

// The system's description of an errno value ("No such file or
// directory"), or a generic phrase when errno was not set.
std::string systemReason(int errorNumber);

}  // namespace vcli
