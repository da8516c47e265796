"""The package's version: that of the library's header, include/voronoi.h
(a test of the library's build checks that the two agree)."""

__version__ = "1.0.0"
