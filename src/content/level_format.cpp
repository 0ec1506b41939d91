#include "content/level_format.h"

#include "content/prefabs_tags.h"
#include "terrain/terrain_data_json.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

using nlohmann::json;

namespace {

// The first problem found; reading stops there and the layout is refused.
struct Refused
{
    std::string path; // JSON pointer, "" for the whole document
    std::string what;
};

// The terrain reader's own message, already naming file and place.
struct TerrainRefused
{
    std::string message;
};

std::string Pointer(const std::string& path) { return path.empty() ? "/" : path; }

std::string Child(const std::string& path, std::string_view key)
{
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return path + "/" + escaped;
}

std::string Child(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Describe(const json& v)
{
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return "the string " + Quoted(s.size() > 40 ? s.substr(0, 40) + "..." : s);
    }
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return v.dump();
}

std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

[[noreturn]] void Refuse(const std::string& path, std::string what) { throw Refused{path, std::move(what)}; }

void CheckFields(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed)
{
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Refuse(Child(path, key), "unknown field; the fields here are " + list);
    }
}

const json& Required(const json& object, const char* key, const std::string& path, const char* why)
{
    auto it = object.find(key);
    if (it == object.end()) Refuse(Child(path, key), std::string("missing: ") + why);
    return *it;
}

const json* Optional(const json& object, const char* key)
{
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& ObjectAt(const json& v, const std::string& path, const char* what)
{
    if (!v.is_object()) Refuse(path, std::string("expected ") + what + ", found " + Describe(v));
    return v;
}

// Whole numbers only, and checked against the range before any conversion: 1e30 is a float and
// 99999999999999999999 does not fit, so neither is ever read as an int.
int ReadInt(const json& v, const std::string& path, int64_t min, int64_t max)
{
    std::string expected = "expected an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (!v.is_number_integer()) Refuse(path, expected + ", found " + Describe(v));
    bool inRange;
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        inRange =
            max >= 0 && u <= static_cast<uint64_t>(max) && (min <= 0 || u >= static_cast<uint64_t>(min));
    } else {
        int64_t i = v.get<int64_t>();
        inRange = i >= min && i <= max;
    }
    if (!inRange) Refuse(path, expected + ", found " + v.dump());
    return static_cast<int>(v.get<int64_t>());
}

double ReadNumber(const json& v, const std::string& path, double min, double max)
{
    std::string expected = "expected a number from " + Number(min) + " to " + Number(max);
    if (!v.is_number()) Refuse(path, expected + ", found " + Describe(v));
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) Refuse(path, expected + ", found " + v.dump());
    return d;
}

const std::string& ReadString(const json& v, const std::string& path)
{
    if (!v.is_string()) Refuse(path, "expected a string, found " + Describe(v));
    return v.get_ref<const std::string&>();
}

bool ReadBool(const json& v, const std::string& path)
{
    if (!v.is_boolean()) Refuse(path, "expected true or false, found " + Describe(v));
    return v.get<bool>();
}

glm::vec3 ReadVector(const json& v, const std::string& path, double min, double max)
{
    if (!v.is_array() || v.size() != 3)
        Refuse(path, "expected an array of three numbers [x, y, z], found " + Describe(v));
    glm::vec3 out;
    for (size_t i = 0; i < 3; ++i)
        out[static_cast<int>(i)] = static_cast<float>(ReadNumber(v[i], Child(path, i), min, max));
    return out;
}

glm::vec4 ReadColor(const json& v, const std::string& path)
{
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        Refuse(path, "expected a colour [r, g, b] or [r, g, b, a], found " + Describe(v));
    glm::vec4 out{1.0f};
    for (size_t i = 0; i < v.size(); ++i)
        out[static_cast<int>(i)] = static_cast<float>(ReadNumber(v[i], Child(path, i), 0.0, 1.0));
    return out;
}

std::string ReadName(const json& v, const std::string& path)
{
    const std::string& name = ReadString(v, path);
    if (name.empty()) Refuse(path, "expected a name, found an empty string");
    if (name.size() > LevelFormat::kMaxNameLength)
        Refuse(path, "a name of at most " + std::to_string(LevelFormat::kMaxNameLength) +
                         " characters is expected");
    if (name.find('/') != std::string::npos)
        Refuse(path, "a name may not contain '/' (the game looks objects up by paths of names)");
    return name;
}

PrefabParamValue ReadParam(const PrefabParam& p, const json& v, const std::string& path)
{
    switch (p.type) {
    case PrefabParamType::Int:
        return ReadInt(v, path, static_cast<int64_t>(p.min), static_cast<int64_t>(p.max));
    case PrefabParamType::Float:
        return static_cast<float>(ReadNumber(v, path, p.min, p.max));
    case PrefabParamType::Bool:
        return ReadBool(v, path);
    case PrefabParamType::Choice: {
        if (v.is_string())
            for (const std::string& c : p.choices)
                if (v.get_ref<const std::string&>() == c) return c;
        Refuse(path, "expected " + p.Expectation() + ", found " + Describe(v));
    }
    case PrefabParamType::Color:
        return ReadColor(v, path);
    case PrefabParamType::Vector:
        return ReadVector(v, path, -LevelFormat::kMaxCoordinate, LevelFormat::kMaxCoordinate);
    }
    Refuse(path, "unreadable parameter");
}

struct Pending
{
    std::string parentName; // empty: the root
    bool hasParent = false;
};

class Reader
{
public:
    Reader(std::string_view fileName, const Prefabs& prefabs, int enemyCharacters)
        : prefabs_(prefabs), enemyCharacters_(enemyCharacters)
    {
        level_.fileName = std::string(fileName);
        std::string base(fileName);
        if (size_t slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
        if (base.size() > 5 && base.ends_with(".json")) base.resize(base.size() - 5);
        level_.name = base;
    }

    LevelFile Read(const json& doc)
    {
        ObjectAt(doc, "", "an object (the layout)");
        CheckFields(doc, "", {"format", "comment", "level", "levelData", "objects"});
        if (const json* format = Optional(doc, "format")) ReadFormat(*format);
        const json& level = Required(doc, "level", "", "the layout's settings (enemy groups, enemy look)");
        ReadLevel(ObjectAt(level, "/level", "an object"));
        ReadTerrain(Required(doc, "levelData", "", "the terrain of the layout"));
        const json& objects = Required(doc, "objects", "", "the list of placed objects");
        ReadObjects(objects);
        Resolve();
        return std::move(level_);
    }

private:
    void ReadFormat(const json& v)
    {
        bool one = v.is_number_unsigned()
                       ? v.get<uint64_t>() == static_cast<uint64_t>(LevelFormat::kVersion)
                       : v.is_number_integer() && v.get<int64_t>() == LevelFormat::kVersion;
        if (!one)
            Refuse("/format", "expected " + std::to_string(LevelFormat::kVersion) +
                                  " (the format this game reads), found " + Describe(v));
    }

    void ReadLevel(const json& level)
    {
        CheckFields(level, "/level",
                    {"enemyCharacter", "enemyParentsThatTriggerLevelComplete", "boss", "comment"});
        int maxLook = enemyCharacters_ > 0 ? enemyCharacters_ - 1 : LevelFormat::kMaxEnemyCharacter;
        level_.enemyCharacter =
            ReadInt(Required(level, "enemyCharacter", "/level", "the index of the enemies' look"),
                    "/level/enemyCharacter", 0, maxLook);
        const std::string groupsPath = "/level/enemyParentsThatTriggerLevelComplete";
        const json& groups = Required(level, "enemyParentsThatTriggerLevelComplete", "/level",
                                      "the names of the enemy groups (may be empty)");
        if (!groups.is_array())
            Refuse(groupsPath, "expected an array of object names, found " + Describe(groups));
        for (size_t i = 0; i < groups.size(); ++i)
            groupNames_.push_back(ReadName(groups[i], Child(groupsPath, i)));
        if (const json* boss = Optional(level, "boss")) bossName_ = ReadName(*boss, "/level/boss");
    }

    void ReadTerrain(const json& levelData)
    {
        TerrainDataReadResult terrain = TerrainDataJson::Read(levelData, level_.fileName, "levelData");
        if (!terrain.ok()) throw TerrainRefused{terrain.error};
        level_.levelData = std::move(terrain.data);
    }

    void ReadObjects(const json& objects)
    {
        if (!objects.is_array())
            Refuse("/objects", "expected an array of objects, found " + Describe(objects));
        if (objects.size() > LevelFormat::kMaxObjects)
            Refuse("/objects", "holds " + std::to_string(objects.size()) + " objects, at most " +
                                   std::to_string(LevelFormat::kMaxObjects) + " are read");
        for (size_t i = 0; i < objects.size(); ++i) ReadObject(objects[i], Child("/objects", i));
        CheckCounts();
    }

    void CheckCounts()
    {
        std::size_t units = 0, props = 0;
        for (size_t i = 0; i < definitions_.size(); ++i) {
            switch (definitions_[i]->role) {
            case PrefabRole::Prop:
                ++props;
                break;
            case PrefabRole::CrowdParent:
                units += static_cast<std::size_t>(std::max(0, level_.objects[i].params.Int("count")));
                break;
            case PrefabRole::EnemyGroup:
                break;
            case PrefabRole::Walker:
            case PrefabRole::Recruit:
            case PrefabRole::Enemy:
            case PrefabRole::Boss:
                ++units;
                break;
            }
        }
        if (units > LevelFormat::kMaxUnits)
            Refuse("/objects", "places " + std::to_string(units) +
                                   " units (soldiers, recruits, enemies, the boss and the starting crowd's "
                                   "count), at most " +
                                   std::to_string(LevelFormat::kMaxUnits) + " can be played");
        if (props > LevelFormat::kMaxProps)
            Refuse("/objects", "places " + std::to_string(props) + " props, at most " +
                                   std::to_string(LevelFormat::kMaxProps) + " can be played");
    }

    void ReadObject(const json& o, const std::string& path)
    {
        ObjectAt(o, path, "an object");
        CheckFields(
            o, path,
            {"prefab", "name", "tag", "position", "rotation", "scale", "parent", "params", "comment"});
        PlacedObject placed;
        placed.jsonPath = path;
        placed.prefab =
            ReadString(Required(o, "prefab", path, "every object names its prefab"), Child(path, "prefab"));
        const PrefabDefinition* def = prefabs_.Find(placed.prefab);
        if (!def || !def->root) {
            std::string hint = prefabs_.CaseInsensitiveMatch(placed.prefab);
            Refuse(Child(path, "prefab"), "unknown prefab " + Quoted(placed.prefab) +
                                              (hint.empty() ? "; docs/levels.md lists the prefabs"
                                                            : "; did you mean " + Quoted(hint) + "?"));
        }
        const engine::Transform& pose = def->root->transform();
        placed.name = def->root->name;
        placed.position = pose.localPosition();
        placed.rotation = pose.localEulerAngles();
        placed.scale = pose.localScale();
        if (const json* name = Optional(o, "name")) placed.name = ReadName(*name, Child(path, "name"));
        if (const json* tag = Optional(o, "tag")) {
            const std::string& t = ReadString(*tag, Child(path, "tag"));
            // A unit's tag is part of what it is (a standing recruit is "StopHuman"), and the crowd
            // container's would reach every soldier in it.
            if (def->role != PrefabRole::Prop)
                Refuse(Child(path, "tag"), Quoted(def->name) + " keeps its own tag; only props take another");
            if (!PrefabTags::IsLayoutTag(t)) {
                std::string hint = PrefabTags::CaseInsensitiveMatch(t);
                Refuse(Child(path, "tag"),
                       "unknown tag " + Quoted(t) +
                           (hint.empty() ? "; docs/levels.md lists the tags a layout may use"
                                         : "; did you mean " + Quoted(hint) + "?"));
            }
            placed.tag = t;
        }
        const double c = LevelFormat::kMaxCoordinate;
        if (const json* v = Optional(o, "position"))
            placed.position = ReadVector(*v, Child(path, "position"), -c, c);
        if (const json* v = Optional(o, "rotation"))
            placed.rotation = ReadVector(*v, Child(path, "rotation"), -c, c);
        if (const json* v = Optional(o, "scale")) {
            const double minScale = 0.001, maxScale = LevelFormat::kMaxScale;
            if (v->is_number())
                placed.scale =
                    glm::vec3(static_cast<float>(ReadNumber(*v, Child(path, "scale"), minScale, maxScale)));
            else
                placed.scale = ReadVector(*v, Child(path, "scale"), minScale, maxScale);
        }
        Pending pending;
        if (const json* parent = Optional(o, "parent")) {
            pending.parentName = ReadName(*parent, Child(path, "parent"));
            pending.hasParent = true;
        }
        placed.params = PrefabParams(def->params);
        if (const json* params = Optional(o, "params"))
            ReadParams(*def, *params, Child(path, "params"), placed.params);

        definitions_.push_back(def);
        pending_.push_back(std::move(pending));
        level_.objects.push_back(std::move(placed));
    }

    void ReadParams(const PrefabDefinition& def, const json& params, const std::string& path,
                    PrefabParams& out)
    {
        ObjectAt(params, path, "an object of parameters");
        for (const auto& [key, value] : params.items()) {
            const PrefabParam* param = nullptr;
            for (const PrefabParam& p : def.params)
                if (p.name == key) param = &p;
            if (!param) {
                if (def.params.empty()) Refuse(Child(path, key), Quoted(def.name) + " takes no parameters");
                std::string list;
                for (const PrefabParam& p : def.params) list += (list.empty() ? "" : ", ") + p.name;
                Refuse(Child(path, key),
                       "unknown parameter of " + Quoted(def.name) + "; its parameters are " + list);
            }
            out.Set(key, ReadParam(*param, value, Child(path, key)));
        }
    }

    // The one object with this name, for a reference at `path`.
    int Named(const std::string& name, const std::string& path, const char* what)
    {
        auto [first, last] = byName_.equal_range(name);
        if (first == last) Refuse(path, "no object is named " + Quoted(name));
        if (std::next(first) != last)
            Refuse(path, std::string(what) + " " + Quoted(name) + " is ambiguous: " +
                             level_.objects[static_cast<size_t>(first->second)].jsonPath + " and " +
                             level_.objects[static_cast<size_t>(std::next(first)->second)].jsonPath +
                             " have that name");
        return first->second;
    }

    void Resolve()
    {
        auto& objects = level_.objects;
        for (size_t i = 0; i < objects.size(); ++i) byName_.emplace(objects[i].name, static_cast<int>(i));

        for (size_t i = 0; i < objects.size(); ++i) {
            if (!pending_[i].hasParent) continue;
            std::string path = Child(objects[i].jsonPath, "parent");
            int parent = Named(pending_[i].parentName, path, "the parent");
            if (parent >= static_cast<int>(i))
                Refuse(path, "the parent " + Quoted(pending_[i].parentName) + " (" +
                                 objects[static_cast<size_t>(parent)].jsonPath +
                                 ") must come earlier in the list than its children");
            objects[i].parent = parent;
        }

        const std::string groupsPath = "/level/enemyParentsThatTriggerLevelComplete";
        for (size_t g = 0; g < groupNames_.size(); ++g) {
            std::string path = Child(groupsPath, g);
            int index = Named(groupNames_[g], path, "the enemy group");
            if (definitions_[static_cast<size_t>(index)]->role != PrefabRole::EnemyGroup)
                Refuse(path, Quoted(groupNames_[g]) + " is a " +
                                 Quoted(objects[static_cast<size_t>(index)].prefab) +
                                 ", not an \"Enemy Group\": only a group of enemies ever empties");
            level_.enemyGroups.push_back(index);
        }
        if (!bossName_.empty()) level_.boss = Named(bossName_, "/level/boss", "the boss");

        CheckCrowd();
        CheckPlacements();
    }

    bool IsGroup(int index) const
    {
        for (int g : level_.enemyGroups)
            if (g == index) return true;
        return false;
    }

    void CheckCrowd()
    {
        auto [first, last] = byName_.equal_range(LevelFormat::kCrowdName);
        if (first == last)
            Refuse("/objects",
                   "no object is named \"Soldiers Parent\"; every layout needs the crowd container");
        const PlacedObject& crowd = level_.objects[static_cast<size_t>(first->second)];
        if (std::next(first) != last)
            Refuse(level_.objects[static_cast<size_t>(std::next(first)->second)].jsonPath,
                   "a second object named \"Soldiers Parent\" (the first is " + crowd.jsonPath +
                       "); the crowd has one container");
        if (definitions_[static_cast<size_t>(first->second)]->role != PrefabRole::CrowdParent)
            Refuse(Child(crowd.jsonPath, "prefab"),
                   "the object named \"Soldiers Parent\" must be the \"Soldiers "
                   "Parent\" prefab, which carries the crowd's watch");
        crowd_ = first->second;
    }

    void CheckPlacements()
    {
        const auto& objects = level_.objects;
        int boss = -1;
        for (size_t i = 0; i < objects.size(); ++i) {
            const PlacedObject& o = objects[i];
            const PrefabRole role = definitions_[i]->role;
            const std::string parentPath = Child(o.jsonPath, "parent");
            const bool underCrowd = o.parent >= 0 && o.parent == crowd_;
            const bool inGroup = o.parent >= 0 && IsGroup(o.parent);
            if (role == PrefabRole::Walker && !underCrowd)
                Refuse(parentPath,
                       "a walking soldier belongs under \"Soldiers Parent\" (a recruit waiting on the "
                       "course is a \"Standing Soldier\")");
            if (role != PrefabRole::Walker && underCrowd)
                Refuse(parentPath,
                       "only walking soldiers go under \"Soldiers Parent\": its children are the crowd");
            if ((role == PrefabRole::Enemy || role == PrefabRole::Boss) && !inGroup)
                Refuse(parentPath, "an enemy must be a direct child of a group listed in "
                                   "/level/enemyParentsThatTriggerLevelComplete");
            if (role != PrefabRole::Enemy && role != PrefabRole::Boss && inGroup)
                Refuse(parentPath,
                       "only enemies go into an enemy group: the level completes when every group is "
                       "empty");
            if (role == PrefabRole::Boss) {
                if (o.name != LevelFormat::kBossName)
                    Refuse(Child(o.jsonPath, "name"),
                           "the boss must keep the name \"Boss\": the game finds it by it");
                if (boss >= 0)
                    Refuse(o.jsonPath, "a layout has one boss; the first is " +
                                           objects[static_cast<size_t>(boss)].jsonPath);
                boss = static_cast<int>(i);
            }
        }
    }

    const Prefabs& prefabs_;
    int enemyCharacters_;
    LevelFile level_;
    std::vector<const PrefabDefinition*> definitions_; // by object index
    std::vector<Pending> pending_;
    std::vector<std::string> groupNames_;
    std::string bossName_;
    std::multimap<std::string, int> byName_;
    int crowd_ = -1;
};

// Follows the parser to know where it is, so a document nested too deeply is refused with the path
// at which it went too deep, before the deep part is ever built.
class DepthGuard
{
public:
    struct TooDeep
    {
        std::string path;
    };

    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed)
    {
        switch (event) {
        case json::parse_event_t::key:
            if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
            break;
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start: {
            std::string path = ElementPath();
            frames_.push_back({event == json::parse_event_t::array_start, 0, {}, path});
            if (static_cast<int>(frames_.size()) > LevelFormat::kMaxDepth) throw TooDeep{Pointer(path)};
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!frames_.empty()) frames_.pop_back();
            break;
        case json::parse_event_t::value:
            ElementPath();
            break;
        }
        return true;
    }

private:
    struct Frame
    {
        bool array;
        size_t next; // index of the next element of an array
        std::string key;
        std::string path;
    };

    // The path of the element that begins now; moves an array on to its next index.
    std::string ElementPath()
    {
        if (frames_.empty()) return "";
        Frame& f = frames_.back();
        return f.array ? Child(f.path, f.next++) : Child(f.path, f.key);
    }

    std::vector<Frame> frames_;
};

LevelReadResult Refusal(std::string_view fileName, const Refused& r)
{
    LevelReadResult result;
    result.error = std::string(fileName) + ": " + Pointer(r.path) + ": " + r.what;
    return result;
}

} // namespace

LevelReadResult LevelFormat::Read(const json& document, std::string_view fileName, const Prefabs& prefabs,
                                  int enemyCharacters)
{
    try {
        LevelReadResult result;
        result.level = Reader(fileName, prefabs, enemyCharacters).Read(document);
        return result;
    } catch (const Refused& r) {
        return Refusal(fileName, r);
    } catch (const TerrainRefused& t) {
        LevelReadResult result;
        result.error = t.message;
        result.alreadyLogged = true;
        return result;
    }
}

LevelReadResult LevelFormat::ReadText(std::string_view text, std::string_view fileName,
                                      const Prefabs& prefabs, int enemyCharacters)
{
    if (text.size() > kMaxFileBytes)
        return Refusal(fileName, {"", "the file holds " + std::to_string(text.size()) + " bytes, at most " +
                                          std::to_string(kMaxFileBytes) + " are read"});
    json document;
    try {
        DepthGuard guard;
        document = json::parse(text.begin(), text.end(), std::ref(guard));
    } catch (const DepthGuard::TooDeep& deep) {
        return Refusal(fileName,
                       {deep.path, "nested more than " + std::to_string(kMaxDepth) + " levels deep"});
    } catch (const json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the tag.
        if (size_t close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what = what.substr(close + 2);
        return Refusal(fileName, {"", "not valid JSON: " + what});
    }
    return Read(document, fileName, prefabs, enemyCharacters);
}

LevelReadResult LevelFormat::ReadFile(const std::string& path, const Prefabs& prefabs, int enemyCharacters)
{
    engine::FileReadResult file = engine::ReadWholeFile(path, kMaxFileBytes, "a level file");
    // The reader's message starts with the path, which the refusal adds again.
    if (!file.ok()) return Refusal(path, {"", file.error.substr(path.size() + 2)});
    return ReadText(file.text, path, prefabs, enemyCharacters);
}

bool LevelFormat::IsLevelFileName(std::string_view fileName)
{
    if (!fileName.ends_with(".json")) return false;
    std::string_view stem = fileName.substr(0, fileName.size() - 5);
    size_t digits = 0;
    while (digits < stem.size() && stem[digits] >= '0' && stem[digits] <= '9') ++digits;
    if (digits < 2 || digits >= stem.size() || stem[digits] != '-' || digits + 1 == stem.size()) return false;
    for (char c : stem.substr(digits + 1)) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}
