# The bounds on the libraries' outputs are written once, as macros of the
# public headers, VORONOI_MAX_SEGMENTS(n) in include/voronoi.h and
# VORONOI_GRAPH_MAX_NEIGHBOURS/CELL_VERTICES(n) in include/voronoi_graph.h,
# each of the form ((n) >= FEWEST ? PER_SITE * (int64_t)(n) - LESS : 0).
# Sets VORONOI_BOUND_<name>_FEWEST, _PER_SITE and _LESS for SEGMENTS,
# NEIGHBOURS and CELL_VERTICES, for the bindings that cannot include a header.
set(VORONOI_BOUND_HEADERS
    SEGMENTS "${CMAKE_CURRENT_LIST_DIR}/../include/voronoi.h" VORONOI_MAX_SEGMENTS
    NEIGHBOURS "${CMAKE_CURRENT_LIST_DIR}/../include/voronoi_graph.h" VORONOI_GRAPH_MAX_NEIGHBOURS
    CELL_VERTICES "${CMAKE_CURRENT_LIST_DIR}/../include/voronoi_graph.h" VORONOI_GRAPH_MAX_CELL_VERTICES)
set(bound_rest ${VORONOI_BOUND_HEADERS})
while(bound_rest)
  list(POP_FRONT bound_rest bound_name bound_header bound_macro)
  file(STRINGS "${bound_header}" bound_line REGEX "^#define ${bound_macro}\\(n\\) ")
  if(NOT bound_line MATCHES
     "^#define ${bound_macro}\\(n\\) \\(\\(n\\) >= ([0-9]+) \\? ([0-9]+) \\* \\(int64_t\\)\\(n\\) - ([0-9]+) : \\(int64_t\\)0\\)$")
    message(FATAL_ERROR "${bound_header}: ${bound_macro}(n) is not of the form "
            "((n) >= FEWEST ? PER_SITE * (int64_t)(n) - LESS : (int64_t)0)")
  endif()
  set(VORONOI_BOUND_${bound_name}_FEWEST ${CMAKE_MATCH_1})
  set(VORONOI_BOUND_${bound_name}_PER_SITE ${CMAKE_MATCH_2})
  set(VORONOI_BOUND_${bound_name}_LESS ${CMAKE_MATCH_3})
endwhile()
