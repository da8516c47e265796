#include "writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vcli {

std::string formatFloat(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

void writeCsv(std::ostream &out, const std::vector<Segment> &segments) {
    for (const Segment &s : segments) {
        out << formatFloat(s.x1) << ',' << formatFloat(s.y1) << ',' << formatFloat(s.x2) << ','
            << formatFloat(s.y2) << '\n';
    }
}

namespace {

constexpr double LONG_SIDE_PX = 800;
constexpr double PAD_PX = 12;

// Maps box coordinates to pixels, y flipped so that up is up.
struct Canvas {
    double minX, maxY, scale, width, height;

    static Canvas fit(Box box) {
        const double minX = std::min(box.x1, box.x2), maxX = std::max(box.x1, box.x2);
        const double minY = std::min(box.y1, box.y2), maxY = std::max(box.y1, box.y2);
        const double w = maxX - minX, h = maxY - minY;
        const double longSide = std::max(w, h);
        // A box without area still gets a finite picture.
        const double scale = longSide > 0 && std::isfinite(longSide) ? LONG_SIDE_PX / longSide : 1;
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
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

bool finite(const Segment &s) {
    return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) &&
           std::isfinite(s.y2);
}

}  // namespace

void writeSvg(std::ostream &out, Box box, const std::vector<Segment> &segments,
              const Sites &sites) {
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
    out << "<g stroke=\"#1f5fa8\" stroke-width=\"" << pixels(stroke)
        << "\" stroke-linecap=\"round\">\n";
    for (const Segment &s : segments) {
        if (!finite(s)) continue;
        out << "<line x1=\"" << pixels(c.px(s.x1)) << "\" y1=\"" << pixels(c.py(s.y1))
            << "\" x2=\"" << pixels(c.px(s.x2)) << "\" y2=\"" << pixels(c.py(s.y2)) << "\"/>\n";
    }
    out << "</g>\n<g fill=\"#c0392b\">\n";
    for (std::size_t i = 0; i < sites.x.size(); ++i) {
        out << "<circle cx=\"" << pixels(c.px(sites.x[i])) << "\" cy=\""
            << pixels(c.py(sites.y[i])) << "\" r=\"" << pixels(radius) << "\"/>\n";
    }
    out << "</g>\n</svg>\n";
}

}  // namespace vcli
