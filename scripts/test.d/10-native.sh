# Release build: unit, property and API tests, and the export-table check.
cmake --workflow --preset default
