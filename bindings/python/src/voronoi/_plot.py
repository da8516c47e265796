"""Drawing segments (and sites) on a matplotlib axis, if matplotlib is
installed; nothing here is imported before plot is called."""

from typing import Any, Iterable, Optional, Sequence


def plot(ax: Any, segments: Iterable[Sequence[float]], sites: Optional[Iterable[Sequence[float]]] = None,
         *, box: Optional[Sequence[float]] = None, color: Any = "tab:blue", linewidth: float = 1.0,
         site_color: Any = "black", site_size: float = 4.0, **line_options: Any) -> Any:
    """Draws segments on the matplotlib axis ax and returns the
    LineCollection.

    segments: what segments() returns (a (k, 4) array or a list of
    (x1, y1, x2, y2)). sites: optional (x, y) pairs, drawn as dots. box:
    optional (xmin, ymin, xmax, ymax), drawn as a rectangle and used as the
    axis limits. Further keyword arguments go to the LineCollection.
    Raises ImportError when matplotlib is not installed.
    """
    try:
        import numpy
        from matplotlib.collections import LineCollection  # type: ignore[import]
        from matplotlib.patches import Rectangle  # type: ignore[import]
    except ImportError as error:
        raise ImportError("voronoi.plot needs matplotlib (pip install matplotlib)") from error

    lines = numpy.asarray(segments, dtype=numpy.float64).reshape(-1, 2, 2)
    collection = LineCollection(lines, colors=color, linewidths=linewidth, **line_options)
    ax.add_collection(collection)
    if sites is not None:
        pairs = numpy.asarray(sites, dtype=numpy.float64).reshape(-1, 2)
        ax.plot(pairs[:, 0], pairs[:, 1], linestyle="none", marker="o", markersize=site_size,
                color=site_color)
    if box is not None:
        xmin, ymin, xmax, ymax = box
        ax.add_patch(Rectangle((xmin, ymin), xmax - xmin, ymax - ymin, fill=False,
                               edgecolor="0.5", linewidth=0.8))
        ax.set_xlim(xmin, xmax)
        ax.set_ylim(ymin, ymax)
    else:
        ax.autoscale_view()
    ax.set_aspect("equal")
    return collection
