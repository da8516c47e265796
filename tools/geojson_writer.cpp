/*
 * Streams cells and graph edges as GeoJSON text straight from the arrays it is given. Both writers
 * put the separator in front of a feature, so no comma follows the last one, and both print
 * coordinates through formatCoordinate, so equal values give equal text.
 */
#include "geojson_writer.h"

#include "number_text.h"

namespace vcli {

void writeGeoJson(std::ostream &out, const Cells &cells) {
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    bool first = true;
    // The empty case is tested first because size() - 1 would wrap around to a huge count; four
    // offsets mean three cells.
    const std::size_t n = cells.offsets.empty() ? 0 : cells.offsets.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto begin = static_cast<std::size_t>(cells.offsets[i]);
        const auto end = static_cast<std::size_t>(cells.offsets[i + 1]);
        if (end <= begin) continue;
        out << (first ? "\n" : ",\n") << "{\"type\":\"Feature\",\"properties\":{\"site\":" << i
            << "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
        // Cleared only once a feature is written: if cell 0 is empty, a test on i would put a
        // comma before the first feature.
        first = false;
        // Runs one step past the last vertex: offsets 4 and 7 write vertices 4, 5, 6 and 4 again.
        for (std::size_t v = begin; v <= end; ++v) {
            const std::size_t at = v == end ? begin : v;  // the ring closes on its start
            out << (v == begin ? "" : ",") << '[' << formatCoordinate(cells.x[at]) << ','
                << formatCoordinate(cells.y[at]) << ']';
        }
        out << "]]}}";
    }
    out << "\n]}\n";
}

void writeGraphGeoJson(std::ostream &out, const PlanarGraph &graph) {
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    for (std::size_t j = 0; j < graph.vertex1.size(); ++j) {
        const auto a = static_cast<std::size_t>(graph.vertex1[j]);
        const auto b = static_cast<std::size_t>(graph.vertex2[j]);
        out << (j == 0 ? "\n" : ",\n") << "{\"type\":\"Feature\",\"properties\":{\"vertex1\":" << a
            << ",\"vertex2\":" << b << ",\"site1\":" << graph.site1[j] << ",\"site2\":";
        if (graph.site2[j] < 0)
            out << "null";
        else
            out << graph.site2[j];
        out << "},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[["
            << formatCoordinate(graph.x[a]) << ',' << formatCoordinate(graph.y[a]) << "],["
            << formatCoordinate(graph.x[b]) << ',' << formatCoordinate(graph.y[b]) << "]]}}";
    }
    out << "\n]}\n";
}

}  // namespace vcli
