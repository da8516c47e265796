// The DLL's load-time entry: the library has nothing to set up or tear
// down, so every notification succeeds without doing anything.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
