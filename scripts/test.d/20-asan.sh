# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.bash"
step "asan preset" cmake --workflow --preset asan
finish
