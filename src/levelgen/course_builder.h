#pragma once
// The generator's scratch pad for one layout: the placed objects in file order, with names made
// unique, and the rectangles of sand dug before the level starts. It writes the level file in the
// shape of the authored ones (one object per line), with every number rounded to hundredths, so the
// text depends on nothing but the values placed.
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

class CourseBuilder
{
public:
    using Json = nlohmann::ordered_json;

    // A floor rectangle, world units.
    struct Rect
    {
        double xMin = 0.0, xMax = 0.0, zMin = 0.0, zMax = 0.0;
    };

    // The sand: columns of mesh grids across, rows along the course, tiles per side, tile spacing.
    struct Sand
    {
        int columns = 2;
        int rows = 10;
        int gridSize = 15;
        double gridScale = 0.5;
    };

    static double Round(double value);
    static Json Vec(double x, double y, double z);

    // Places an object and returns its (unique) name. `extra` may hold "rotation", "scale",
    // "parent"; `params` the prefab's settings (left out when empty).
    std::string Add(const std::string& prefab, const std::string& name, double x, double y, double z,
                    Json params = Json::object(), Json extra = Json::object());
    void Dig(Rect yard) { yards_.push_back(yard); }
    const std::vector<Rect>& yards() const { return yards_; }

    // The whole level file.
    std::string Write(const std::string& comment, const Json& level, const Sand& sand) const;

private:
    std::string UniqueName(const std::string& name);
    std::string TerrainRecords(const Sand& sand) const;

    std::vector<Json> objects_;
    std::set<std::string> names_;
    std::vector<Rect> yards_;
};
