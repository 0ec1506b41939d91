/*
 * Collects placed objects and dug rectangles and turns them into the text of a level file. Add and
 * Dig only store; Write prints everything placed so far and changes nothing, so it can be
 * repeated. The outer frame is written by hand and the inner values are dumped by the JSON
 * library, which keeps each object on one line.
 */
#include "levelgen/course_builder.h"

#include <cmath>
#include <sstream>

namespace {

// The dig field of a dug tile: well past the 1 at which the game counts a tile as dug, so carving
// next to a yard never makes it sand again, and a crossing halfway between a dug and a sand tile.
constexpr double kDugField = 2.0;
constexpr double kCrossing = 0.5;

} // namespace

double CourseBuilder::Round(double value)
{
    // 1.234 becomes 1.23. A small negative such as -0.004 rounds to -0.0, which compares equal to
    // zero and is replaced by a plain 0.0.
    double rounded = std::round(value * 100.0) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0" in the file
}

CourseBuilder::Json CourseBuilder::Vec(double x, double y, double z)
{
    return Json::array({Round(x), Round(y), Round(z)});
}

// The first use keeps its name and repeats count from 2: Guard, Guard 2, Guard 3. Suffixed names
// are checked as well, so one placed earlier by hand is not given out twice.
std::string CourseBuilder::UniqueName(const std::string& name)
{
    std::string unique = name;
    for (int i = 2; names_.count(unique); ++i) unique = name + " " + std::to_string(i);
    names_.insert(unique);
    return unique;
}

// The JSON type keeps insertion order, so the order of assignments here is the order in the file.
// Only the position is rounded; params and extra go in as given. A child must name its parent by
// the returned name, which may differ from the one asked for.
std::string CourseBuilder::Add(const std::string& prefab, const std::string& name, double x, double y,
                               double z, Json params, Json extra)
{
    Json object;
    object["prefab"] = prefab;
    std::string unique = UniqueName(name);
    object["name"] = unique;
    if (extra.contains("parent")) object["parent"] = extra["parent"];
    object["position"] = Vec(x, y, z);
    if (extra.contains("rotation")) object["rotation"] = extra["rotation"];
    if (extra.contains("scale")) object["scale"] = extra["scale"];
    if (!params.empty()) object["params"] = std::move(params);
    objects_.push_back(std::move(object));
    return unique;
}

std::string CourseBuilder::TerrainRecords(const Sand& sand) const
{
    const int n = sand.gridSize;
    // One less than the tile count, so neighbouring grids share their border tiles: 15 tiles at
    // 0.5 put the centres 7 apart. Two columns then sit at x -3.5 and 3.5, and the rows start at z
    // 0.
    const double spacing = static_cast<double>(n - 1) * sand.gridScale; // between mesh-grid centres
    std::ostringstream out;
    for (int i = 0; i < sand.columns; ++i)
        for (int j = 0; j < sand.rows; ++j) {
            const double centreX = spacing * (static_cast<double>(i) - 0.5 * (sand.columns - 1));
            const double centreZ = spacing * static_cast<double>(j);
            // Tile (x, y) of this mesh grid: x along +X, y along +Z, stored at x * n + y.
            std::vector<int> map(static_cast<size_t>(n * n), 1);
            bool any = false;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    const double wx = centreX + sand.gridScale * (x - (n - 1) * 0.5);
                    const double wz = centreZ + sand.gridScale * (y - (n - 1) * 0.5);
                    for (const Rect& r : yards_)
                        if (wx >= r.xMin && wx <= r.xMax && wz >= r.zMin && wz <= r.zMax) {
                            map[static_cast<size_t>(x * n + y)] = 0;
                            any = true;
                        }
                }
            if (i > 0 || j > 0) out << ",\n";
            // An untouched grid still writes an empty record to hold its place: record i * rows +
            // j belongs to column i, row j.
            if (!any) {
                out << "      {}";
                continue;
            }
            Json record;
            Json mapJson = Json::array(), meta = Json::array(), xs = Json::array(), ys = Json::array();
            auto at = [&](int x, int y) { return map[static_cast<size_t>(x * n + y)]; };
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    // Each tile is compared with its next neighbour in x and in y, so an edge is
                    // recorded once, by the tile with the lower index, whichever of the two is
                    // dug.
                    const int tile = at(x, y);
                    mapJson.push_back(tile);
                    meta.push_back(tile == 0 ? kDugField : 0.0);
                    // The game keeps the last row and column of crossings at 0.
                    xs.push_back(x + 1 < n && y + 1 < n && at(x + 1, y) != tile ? kCrossing : 0.0);
                    ys.push_back(x + 1 < n && y + 1 < n && at(x, y + 1) != tile ? kCrossing : 0.0);
                }
            record["map"] = std::move(mapJson);
            record["metaPercents"] = std::move(meta);
            record["xPercents"] = std::move(xs);
            record["yPercents"] = std::move(ys);
            out << "      " << record.dump();
        }
    return out.str();
}

std::string CourseBuilder::Write(const std::string& comment, const Json& level, const Sand& sand) const
{
    Json settings;
    settings["xSubdivisions"] = sand.columns;
    settings["ySubdivisions"] = sand.rows;
    settings["gridSize"] = sand.gridSize;
    settings["gridScale"] = sand.gridScale;

    std::ostringstream out;
    out << "{\n";
    out << "  \"format\": 1,\n";
    // Going through Json quotes the comment and escapes characters that would break the file.
    out << "  \"comment\": " << Json(comment).dump() << ",\n";
    out << "  \"level\": " << level.dump() << ",\n";
    out << "  \"levelData\": {\n";
    out << "    \"terrainSettings\": " << settings.dump() << ",\n";
    out << "    \"meshGridsDatas\": [\n" << TerrainRecords(sand) << "\n    ]\n";
    out << "  },\n";
    out << "  \"objects\": [\n";
    for (size_t i = 0; i < objects_.size(); ++i)
        out << "    " << objects_[i].dump() << (i + 1 < objects_.size() ? ",\n" : "\n");
    out << "  ]\n";
    out << "}\n";
    return out.str();
}
