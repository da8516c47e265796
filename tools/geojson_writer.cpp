#include "geojson_writer.h"

#include "number_text.h"

namespace vcli {

void writeGeoJson(std::ostream &out, const Cells &cells) {
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    bool first = true;
    const std::size_t n = cells.offsets.empty() ? 0 : cells.offsets.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto begin = static_cast<std::size_t>(cells.offsets[i]);
        const auto end = static_cast<std::size_t>(cells.offsets[i + 1]);
        if (end <= begin) continue;
        out << (first ? "\n" : ",\n") << "{\"type\":\"Feature\",\"properties\":{\"site\":" << i
            << "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
        first = false;
        for (std::size_t v = begin; v <= end; ++v) {
            const std::size_t at = v == end ? begin : v;  // the ring closes on its start
            out << (v == begin ? "" : ",") << '[' << formatCoordinate(cells.x[at]) << ','
                << formatCoordinate(cells.y[at]) << ']';
        }
        out << "]]}}";
    }
    out << "\n]}\n";
}

}  // namespace vcli
