// The tool's two outputs: segments as CSV and a picture as SVG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "diagram_run.h"
#include "graph_run.h"
#include "records.h"

namespace vcli {

// One "x1,y1,x2,y2" line per segment, no header.
void writeCsv(std::ostream &out, const std::vector<Segment> &segments);

// One "x1,y1,x2,y2,site1,site2" line per segment, no header.
void writeCsvWithSites(std::ostream &out, const std::vector<Segment> &segments,
                       const std::vector<SitePair> &sites);

// One "a,b,c" line per triangle (site indices), no header.
void writeTriangles(std::ostream &out, const std::vector<Triangle> &triangles);

// An "x,y" header, then one "x,y" line per site: what the site reader reads
// back to the same floats.
void writeSites(std::ostream &out, const Sites &sites);

// The box, the edges and the sites, the longer side of the box drawn 800
// pixels long, y pointing up. Non-finite segments are left out. With cells,
// each cell is filled first, in a colour of its own.
void writeSvg(std::ostream &out, Box box, const std::vector<Segment> &segments,
              const Sites &sites, const Cells *cells = nullptr);

}  // namespace vcli
