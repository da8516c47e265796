# The installed libraries' descriptions for consumers: one CMake package
# with a component for each library (find_package(voronoi) gives
# voronoi::voronoi and voronoi::graph; COMPONENTS voronoi graph asks for
# them by name) and a pkg-config file for each, voronoi.pc and
# voronoi_graph.pc. All are relocatable: they find the prefix from where
# they lie.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VORONOI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/voronoi)
install(EXPORT voronoiTargets
  NAMESPACE voronoi::
  FILE voronoiTargets.cmake
  DESTINATION ${VORONOI_CMAKE_DIR})
install(EXPORT voronoiGraphTargets
  NAMESPACE voronoi::
  FILE voronoiGraphTargets.cmake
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/voronoi_graph.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/voronoi_graph.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/voronoi.pc ${CMAKE_CURRENT_BINARY_DIR}/voronoi_graph.pc
  DESTINATION ${VORONOI_PC_DIR})
