/*
 * Writes diagram data to a stream as comma-separated lines or as an SVG picture. The line writers
 * send coordinates through formatFloat and keep the order of their input. For the picture,
 * Canvas::fit derives one scale from the box, its px and py turn coordinates into pixel positions,
 * and pixels turns those into text. The SVG is written back to front: background, cells, edges,
 * then sites.
 */
#include "writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "number_text.h"

namespace vcli {

void writeCsv(std::ostream &out, const std::vector<Segment> &segments) {
    for (const Segment &s : segments) {
        out << formatFloat(s.x1) << ',' << formatFloat(s.y1) << ',' << formatFloat(s.x2) << ','
            << formatFloat(s.y2) << '\n';
    }
}

void writeCsvWithSites(std::ostream &out, const std::vector<Segment> &segments,
                       const std::vector<SitePair> &sites) {
    // sites is read at the same index as segments, so it must hold at least one pair per segment.
    for (std::size_t j = 0; j < segments.size(); ++j) {
        const Segment &s = segments[j];
        out << formatFloat(s.x1) << ',' << formatFloat(s.y1) << ',' << formatFloat(s.x2) << ','
            << formatFloat(s.y2) << ',' << sites[j].first << ',' << sites[j].second << '\n';
    }
}

void writeTriangles(std::ostream &out, const std::vector<Triangle> &triangles) {
    for (const Triangle &t : triangles) out << t[0] << ',' << t[1] << ',' << t[2] << '\n';
}

void writeSites(std::ostream &out, const Sites &sites) {
    out << "x,y\n";
    // Only the length of x is consulted; y must be at least as long.
    for (std::size_t i = 0; i < sites.x.size(); ++i)
        out << formatFloat(sites.x[i]) << ',' << formatFloat(sites.y[i]) << '\n';
}

namespace {

constexpr double LONG_SIDE_PX = 800;
constexpr double PAD_PX = 12;

// Maps box coordinates to pixels, y flipped so that up is up.
struct Canvas {
    // minX and maxY are the box's upper left corner, which maps to (PAD_PX, PAD_PX). Width and
    // height are in pixels and exclude the padding.
    double minX, maxY, scale, width, height;

    static Canvas fit(Box box) {
        // The corners may come in either order, so a box given as 10 to -10 is drawn like -10 to
        // 10.
        const double minX = std::min(box.x1, box.x2), maxX = std::max(box.x1, box.x2);
        const double minY = std::min(box.y1, box.y2), maxY = std::max(box.y1, box.y2);
        const double w = maxX - minX, h = maxY - minY;
        const double longSide = std::max(w, h);
        // A box without area still gets a finite picture.
        const double scale = longSide > 0 && std::isfinite(longSide) ? LONG_SIDE_PX / longSide : 1;
        // The lower bound of 1 keeps a flat box visible: 20 by 0 is drawn 800 by 1.
        return Canvas{minX, maxY, scale, std::max(1.0, w * scale), std::max(1.0, h * scale)};
    }
    double px(double x) const { return PAD_PX + (x - minX) * scale; }
    double py(double y) const { return PAD_PX + (maxY - y) * scale; }
};

std::string pixels(double v) {
    // Only sites can lie outside the box; far off the picture they are
    // pinned, so the text stays short.
    v = std::clamp(v, -1e9, 1e9);
    char buffer[32];
    // After the clamp the longest number is -1000000000.00, 14 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// A light colour of its own for cell i: hues a golden angle apart.
std::string cellColour(std::size_t i) {
    // The hue is scaled to [0, 6), so its whole part picks one of six sectors of the colour wheel;
    // default handles sector 5.
    const double hue = std::fmod(double(i) * 137.50776405, 360.0) / 60.0;
    // Adding light to the channels below puts them between 0.52 and 0.97. They therefore stay pale
    // and fit two hex digits. Cell 0 has hue 0, so r = 0.97 and g = b = 0.52, which gives #f78484.
    const double chroma = 0.45, light = 0.97 - chroma;
    // The middle channel rises from 0 to chroma through even sectors and falls back through odd
    // ones, so colours meet without a jump at sector borders.
    const double x = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(hue)) {
    case 0: r = chroma; g = x; break;
    case 1: r = x; g = chroma; break;
    case 2: g = chroma; b = x; break;
    case 3: g = x; b = chroma; break;
    case 4: r = x; b = chroma; break;
    default: r = chroma; b = x; break;
    }
    // Seven characters and the terminating NUL fill this exactly.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", int(255 * (r + light)),
                  int(255 * (g + light)), int(255 * (b + light)));
    return buffer;
}

bool finite(const Segment &s) {
    return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) &&
           std::isfinite(s.y2);
}

}  // namespace

void writeSvg(std::ostream &out, Box box, const std::vector<Segment> &segments,
              const Sites &sites, const Cells *cells) {
    const Canvas c = Canvas::fit(box);
    const double totalW = c.width + 2 * PAD_PX, totalH = c.height + 2 * PAD_PX;
    // Dots shrink as sites crowd the picture, but stay visible.
    const double perSite = std::sqrt(c.width * c.height / std::max<double>(1, sites.x.size()));
    const double radius = std::clamp(0.15 * perSite, 0.6, 3.5);
    const double stroke = std::clamp(0.05 * perSite, 0.3, 1.2);

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pixels(totalW)
        << "\" height=\"" << pixels(totalH) << "\" viewBox=\"0 0 " << pixels(totalW) << ' '
        << pixels(totalH) << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<rect x=\"" << pixels(PAD_PX) << "\" y=\"" << pixels(PAD_PX) << "\" width=\""
        << pixels(c.width) << "\" height=\"" << pixels(c.height)
        << "\" fill=\"#f7f7f2\" stroke=\"#444\" stroke-width=\"1.5\"/>\n";
    if (cells != nullptr) {
        out << "<g stroke=\"none\">\n";
        // Written as i + 1 < size because size() - 1 would wrap around when offsets is empty.
        for (std::size_t i = 0; i + 1 < cells->offsets.size(); ++i) {
            const auto begin = static_cast<std::size_t>(cells->offsets[i]);
            const auto end = static_cast<std::size_t>(cells->offsets[i + 1]);
            // Skipping leaves i untouched, so the other cells keep their colours whether or not
            // this one is empty.
            if (end <= begin) continue;
            out << "<polygon fill=\"" << cellColour(i) << "\" points=\"";
            // The first vertex is not repeated at the end, as an SVG polygon closes itself.
            for (std::size_t v = begin; v < end; ++v)
                out << (v == begin ? "" : " ") << pixels(c.px(cells->x[v])) << ','
                    << pixels(c.py(cells->y[v]));
            out << "\"/>\n";
        }
        out << "</g>\n";
    }
    out << "<g stroke=\"#1f5fa8\" stroke-width=\"" << pixels(stroke)
        << "\" stroke-linecap=\"round\">\n";
    for (const Segment &s : segments) {
        // Tested before the mapping, because a NaN would reach the attribute as text that is not a
        // coordinate.
        if (!finite(s)) continue;
        out << "<line x1=\"" << pixels(c.px(s.x1)) << "\" y1=\"" << pixels(c.py(s.y1))
            << "\" x2=\"" << pixels(c.px(s.x2)) << "\" y2=\"" << pixels(c.py(s.y2)) << "\"/>\n";
    }
    out << "</g>\n<g fill=\"#c0392b\">\n";
    // Drawn last, so that the dots stay on top of edges and fills.
    for (std::size_t i = 0; i < sites.x.size(); ++i) {
        out << "<circle cx=\"" << pixels(c.px(sites.x[i])) << "\" cy=\""
            << pixels(c.py(sites.y[i])) << "\" r=\"" << pixels(radius) << "\"/>\n";
    }
    out << "</g>\n</svg>\n";
}

}  // namespace vcli
