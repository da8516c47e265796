# The installed library's descriptions for consumers: a CMake package
# (find_package(voronoi) gives voronoi::voronoi) and a pkg-config file.
# Both are relocatable: they find the prefix from where they lie.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VORONOI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/voronoi)
install(EXPORT voronoiTargets
  NAMESPACE voronoi::
  FILE voronoiTargets.cmake
  DESTINATION ${VORONOI_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/voronoiConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/voronoiConfig.cmake
  INSTALL_DESTINATION ${VORONOI_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/voronoiConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/voronoiConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/voronoiConfigVersion.cmake
  DESTINATION ${VORONOI_CMAKE_DIR})

# ${pcfiledir} is the directory of the .pc file; the prefix lies the
# pkgconfig directory's depth above it.
set(VORONOI_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH VORONOI_PC_TO_PREFIX /prefix/${VORONOI_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" VORONOI_PC_TO_PREFIX "${VORONOI_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/voronoi.pc.in ${CMAKE_CURRENT_BINARY_DIR}/voronoi.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/voronoi.pc DESTINATION ${VORONOI_PC_DIR})
