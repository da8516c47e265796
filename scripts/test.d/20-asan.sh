# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --workflow --preset asan
