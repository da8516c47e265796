# The Python package states the header's version.
# usage: cmake -DVERSION=x.y.z -DPYTHON_VERSION_FILE=... -P check_version.cmake
file(STRINGS "${PYTHON_VERSION_FILE}" line REGEX "^__version__ = ")
if(NOT line STREQUAL "__version__ = \"${VERSION}\"")
  message(FATAL_ERROR "${PYTHON_VERSION_FILE} says '${line}', the header says ${VERSION}")
endif()
