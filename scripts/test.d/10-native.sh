# Release build: unit, property and API tests, and the export-table check.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.bash"
step "default preset" cmake --workflow --preset default
finish
