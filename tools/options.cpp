/*
 * Turns the command line into an Options value or a single error message. parseOptions walks the
 * arguments with a Cursor, and parseOne handles one option, taking the values it needs from the
 * same Cursor so that the walk resumes after them. A step that fails sets Cursor::error and
 * returns false, which ends the walk at the first mistake. Conflicts between options are checked
 * after the walk, so they do not depend on the order of the arguments.
 */
#include "options.h"

#include <cctype>

#include "number_parse.h"
#include "number_text.h"

namespace vcli {

// Written by hand rather than built from parseOne, so an option added or changed there has to be
// changed here too.
const char *usageText() {
    return "usage: voronoi-cli [options] [FILE]\n"
           "Computes the Voronoi edges of the sites in FILE (or standard input, or\n"
           "'-') and writes them as CSV lines x1,y1,x2,y2 in the library's order, the\n"
           "most recently found segment first, each edge once.\n"
           "\n"
           "Input: one 'x y' or 'x,y' pair a line, '#' comments and blank lines\n"
           "skipped. A first line of column names is a header: the sites are then\n"
           "the columns named x and y (any position, any case; as pandas' to_csv\n"
           "writes them, index column included), or the two columns of a header of\n"
           "two names (such as 'lon,lat'), or those chosen with --columns.\n"
           "\n"
           "  --random N             use N random sites instead of reading any\n"
           "  --seed S               seed of --random (default 1)\n"
           "  --distribution D       uniform (default), clusters or grid\n"
           "  --columns X,Y          take the sites from the header's columns X and Y\n"
           "  --box X1 X2 Y1 Y2      clip rectangle, x range then y range, X1 < X2 and\n"
           "                         Y1 < Y2 (default: the sites' bounding box with a\n"
           "                         10% margin)\n"
           "  --min-distance D       leave out edges of sites closer than D (default 0)\n"
           "  --out FILE             write the CSV to FILE instead of standard output\n"
           "  --svg FILE             also draw the box, edges and sites as SVG\n"
           "  --raw                  write (CSV and SVG) the library's segments as they\n"
           "                         are: an edge that no sweep event closes twice,\n"
           "                         zero-length segments too; by default each edge\n"
           "                         is written once and zero-length ones not at all\n"
           "  --dedupe               the default, accepted for older command lines\n"
           "  --with-sites           add the two sites of each segment to its CSV line:\n"
           "                         x1,y1,x2,y2,site1,site2 (input indices from 0)\n"
           "  --cells FILE           write every site's cell clipped to the box as a\n"
           "                         GeoJSON FeatureCollection of Polygons, property\n"
           "                         \"site\" the site's index\n"
           "  --fill-cells           fill each cell in the --svg picture\n"
           "  --triangles FILE       write the Delaunay triangles, one 'a,b,c' line each:\n"
           "                         three site indices, counter-clockwise (exact; sites\n"
           "                         on one circle split the same way on every run)\n"
           "  --graph FILE           write the diagram clipped to the box as a planar\n"
           "                         graph: a GeoJSON FeatureCollection of LineStrings,\n"
           "                         one per edge, the box's sides included, properties\n"
           "                         \"vertex1\" and \"vertex2\" (the ends' vertex indices;\n"
           "                         edges that meet share the vertex, to the bit) and\n"
           "                         \"site1\" and \"site2\" (the two sites it separates;\n"
           "                         site2 null on the box's sides). --min-distance does\n"
           "                         not apply: the edges cut the box into the cells\n"
           "  --relax N              move the sites N times to their cells' centroids\n"
           "                         (Lloyd relaxation) before anything else: every\n"
           "                         output, the CSV included, is of the relaxed sites,\n"
           "                         in the input sites' box (--box, or their default)\n"
           "  --sites-out FILE       write the sites the outputs are of (relaxed with\n"
           "                         --relax, made by --random) as 'x,y' lines under an\n"
           "                         'x,y' header: an input file for a later run\n"
           "  --stats                print sites, segments and time to standard error\n"
           "  -h, --help             show this help\n"
           "  --version              show the version and exit\n"
           "\n"
           "Exit status: 0 on success; 2 on bad input or arguments, an input without\n"
           "sites included (\"no sites read\"); 1 on other failures.\n";
}

namespace {

// A reading position in the argument list, shared by the functions that take values. It refers to
// args without copying, so the vector must outlive it. next is the index of the first argument not
// yet taken.
struct Cursor {
    const std::vector<std::string> &args;
    std::size_t next = 0;
    std::string error;

    // The value after option name, or null with error set.
    const std::string *value(const std::string &name) {
        if (next >= args.size()) {
            error = name + " needs a value";
            return nullptr;
        }
        // A leading dash is not checked, because a value may have one: the -10 in "--box -10 10 -5
        // 5" is a number, not an option.
        return &args[next++];
    }

    // Puts the option's name before parseFloat's message, as in "--min-distance: 'abc' is not a
    // number". out changes only on success.
    bool number(const std::string &name, float &out) {
        const std::string *text = value(name);
        if (!text) return false;
        const FloatParse parsed = parseFloat(*text);
        if (!parsed.error.empty()) {
            error = name + ": " + parsed.error;
            return false;
        }
        out = parsed.value;
        return true;
    }

    // Accepts zero and the full 64-bit range; a caller that stores a narrower type checks its own
    // limit afterwards.
    bool count(const std::string &name, std::uint64_t &out) {
        const std::string *text = value(name);
        if (!text) return false;
        const auto parsed = parseUnsigned(*text);
        if (!parsed) {
            error = name + ": '" + *text + "' is not a non-negative integer";
            return false;
        }
        out = *parsed;
        return true;
    }
};

// Writes box before checking it, so box is meaningful only when the result is true. With 0 0 10 5
// the x range is 0 to 0 and the y range 10 to 5: it is refused, and reported as having no area.
bool parseBox(Cursor &cursor, Box &box) {
    float v[4];
    for (float &value : v) {
        if (!cursor.number("--box", value)) {
            // Cursor::value knows only that one value is missing, so its message is replaced here
            // by one that names all four. The comparison depends on the exact text and must change
            // together with it. A number that fails to parse keeps its own message.
            if (cursor.error == "--box needs a value") cursor.error = "--box needs four numbers: X1 X2 Y1 Y2";
            return false;
        }
    }
    box = Box{v[0], v[1], v[2], v[3]};
    // The bindings take (xmin, ymin, xmax, ymax): a box in their order
    // would otherwise be read as another box, or one without area.
    if (!(box.x1 < box.x2) || !(box.y1 < box.y2)) {
        // The numbers are shown as they were parsed, so an argument of 0.10 appears as 0.1.
        cursor.error = "--box must be X1 X2 Y1 Y2 (x range, then y range) with X1 < X2 and Y1 < Y2, got " +
                       formatFloat(box.x1) + " " + formatFloat(box.x2) + " " + formatFloat(box.y1) +
                       " " + formatFloat(box.y2) +
                       (box.x1 == box.x2 || box.y1 == box.y2 ? " (no area)" : "") +
                       "; note that the Python and JavaScript bindings take the other order, "
                       "xmin ymin xmax ymax";
        return false;
    }
    return true;
}

// Only spaces and tabs count as blanks. Text made of nothing else returns early, because substr
// throws when it is given npos as its start.
std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The cast to unsigned char is needed because tolower is undefined for the negative values a plain
// char can hold, such as the bytes of UTF-8 text.
std::string lowered(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Splits one argument at its first comma, so "lon, lat" in quotes gives lon and lat. The two
// fields of o are set together, after every check has passed.
bool parseColumns(Cursor &cursor, Options &o) {
    const std::string *text = cursor.value("--columns");
    if (!text) return false;
    const std::size_t comma = text->find(',');
    // Without a comma both names stay empty, so the test below covers that case along with "lon,"
    // and ",lat".
    const std::string x = comma == std::string::npos ? "" : trimmed(text->substr(0, comma));
    const std::string y = comma == std::string::npos ? "" : trimmed(text->substr(comma + 1));
    // A second comma can only be in y, since x ends at the first one: "a,b,c" leaves "b,c" there.
    if (x.empty() || y.empty() || y.find(',') != std::string::npos) {
        cursor.error = "--columns needs two column names of the header, X,Y (such as lon,lat), got '" +
                       *text + "'";
        return false;
    }
    // Case is ignored in the comparison, so "Lon,lon" is refused as well; the names are stored as
    // typed, without the outer blanks.
    if (lowered(x) == lowered(y)) {
        cursor.error = "--columns: the x and y columns must differ, got '" + *text + "'";
        return false;
    }
    o.xColumn = x;
    o.yColumn = y;
    return true;
}

// The field of an option that names an output file, or null.
std::string *outputPath(const std::string &arg, Options &o) {
    // An option listed here gets the shared handling in parseOne: it takes one value and refuses
    // an empty name.
    if (arg == "--out") return &o.outPath;
    if (arg == "--svg") return &o.svgPath;
    if (arg == "--cells") return &o.cellsPath;
    if (arg == "--triangles") return &o.trianglesPath;
    if (arg == "--graph") return &o.graphPath;
    if (arg == "--sites-out") return &o.sitesOutPath;
    return nullptr;
}

// arg has already been taken from the cursor; only its values are still to be read. A repeated
// option with a value replaces the earlier one, while a second input file is an error.
bool parseOne(Cursor &cursor, const std::string &arg, Options &o) {
    if (arg == "-h" || arg == "--help") {
        // Parsing goes on after this, so a mistake in a later argument is still reported, and main
        // looks at the error before it looks at help.
        o.help = true;
    } else if (arg == "--version") {
        o.version = true;
    } else if (arg == "--random") {
        std::uint64_t n = 0;
        if (!cursor.count(arg, n)) return false;
        // Compared as an unsigned 64-bit number, before the cast: a count beyond the signed range
        // could turn negative and pass the limit.
        if (n > static_cast<std::uint64_t>(MAX_SITES)) {
            cursor.error = "--random: at most " + std::to_string(MAX_SITES) + " sites";
            return false;
        }
        // Set for 0 as well, so "--random 0" still counts as given in the checks of parseOptions.
        o.randomCount = static_cast<std::int64_t>(n);
    } else if (arg == "--seed") {
        return cursor.count(arg, o.seed);
    } else if (arg == "--distribution") {
        const std::string *text = cursor.value(arg);
        if (!text) return false;
        if (!parseDistribution(*text, o.distribution)) {
            cursor.error = "--distribution: '" + *text + "' is not uniform, clusters or grid";
            return false;
        }
    } else if (arg == "--columns") {
        return parseColumns(cursor, o);
    } else if (arg == "--box") {
        // parseBox writes before it checks, so it gets a local, and o.box stays unset until all
        // four numbers are accepted.
        Box box{};
        if (!parseBox(cursor, box)) return false;
        o.box = box;
    } else if (arg == "--min-distance") {
        if (!cursor.number(arg, o.minDistance)) return false;
        // Zero is allowed. A NaN would pass this comparison, but parseFloat has already refused
        // it.
        if (o.minDistance < 0) {
            cursor.error = "--min-distance: must not be negative";
            return false;
        }
    } else if (std::string *path = outputPath(arg, o)) {
        const std::string *text = cursor.value(arg);
        if (!text) return false;
        // An empty name must not get through: main takes an empty path as an option that was not
        // given or, for --out, as standard output.
        if (text->empty()) {
            cursor.error = arg + ": empty file name";
            return false;
        }
        *path = *text;
    } else if (arg == "--relax") {
        std::uint64_t n = 0;
        if (!cursor.count(arg, n)) return false;
        // relaxSteps has 32 bits, so 2147483647 is the highest count accepted and a larger one is
        // refused before the cast.
        if (n > static_cast<std::uint64_t>(INT32_MAX)) {
            cursor.error = "--relax: at most " + std::to_string(INT32_MAX) + " steps";
            return false;
        }
        o.relaxSteps = static_cast<std::int32_t>(n);
    } else if (arg == "--dedupe") {
        o.dedupe = true;
    } else if (arg == "--raw") {
        o.raw = true;
    } else if (arg == "--with-sites") {
        o.withSites = true;
    } else if (arg == "--fill-cells") {
        o.fillCells = true;
    } else if (arg == "--stats") {
        o.stats = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
        // Reached only by arguments longer than a single dash. A lone "-" goes on to the branch
        // below, as the name of standard input. A file whose name starts with a dash can be given
        // as ./-name.
        cursor.error = "unknown option '" + arg + "'";
        return false;
    } else {
        // An empty inputPath means that no file has been given yet; "-" counts as one, so "-
        // sites.txt" is refused.
        if (!o.inputPath.empty()) {
            cursor.error = "more than one input file ('" + o.inputPath + "' and '" + arg + "')";
            return false;
        }
        o.inputPath = arg;
    }
    return true;
}

}  // namespace

// On failure the options hold what was read up to that point, so a caller has to test error before
// using them.
ParsedOptions parseOptions(const std::vector<std::string> &args) {
    ParsedOptions result;
    Cursor cursor{args, 0, {}};
    while (cursor.next < args.size()) {
        // next moves on before the call, so the cursor stands on the option's first value. For
        // "--box 0 4 0 3" at index 0, next is 1 here and 5 when parseOne returns.
        const std::string &arg = args[cursor.next++];
        if (!parseOne(cursor, arg, result.options)) {
            result.error = cursor.error;
            return result;
        }
    }
    // The conflicts form one chain, so only the first that applies is reported.
    if (result.options.randomCount && !result.options.inputPath.empty()) {
        result.error = "give either an input file or --random, not both";
    } else if (result.options.randomCount && !result.options.xColumn.empty()) {
        // Testing xColumn alone is enough, since parseColumns sets both names or neither.
        result.error = "--columns chooses the columns of an input file: not with --random";
    } else if (result.options.raw && result.options.dedupe) {
        // main decides by raw alone whether to drop repeated segments; dedupe serves to detect
        // this contradiction.
        result.error = "--raw keeps what --dedupe drops: give one of them";
    } else if (result.options.fillCells && result.options.svgPath.empty()) {
        // Without a picture the cells would be computed for the fill and then drawn nowhere.
        result.error = "--fill-cells draws into the --svg picture: give --svg FILE too";
    }
    return result;
}

}  // namespace vcli
