/*
 * Turns a level's JSON text into a checked LevelFile, or into one message saying what is wrong and
 * where. The text passes a size limit and the JSON parser first; a Reader then walks the document,
 * collecting the objects and the names they refer to, and afterwards turns those names into object
 * indices and applies the placement rules. The first problem throws a JsonProblem that ends the
 * reading, and LevelFormat::Read turns it into the result's error, so a half-read layout does not
 * leave this code.
 */
#include "content/level_format.h"

#include "content/prefabs_tags.h"
#include "terrain/terrain_data_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>

using nlohmann::json;

namespace {

using engine::JsonAt;
using engine::JsonChild;

// For the checks that run after reading, on what the file placed: the place is the object's pointer.
[[noreturn]] void Refuse(const std::string& pointer, std::string what)
{
    throw engine::JsonProblem{pointer, std::move(what)};
}

// A name from the file in a message, cut short: a megabyte prefab name must not become a megabyte line.
std::string Quoted(std::string_view s)
{
    constexpr std::size_t kShown = LevelFormat::kMaxNameLength; // an accepted name shows whole
    return "\"" + std::string(s.substr(0, kShown)) + (s.size() > kShown ? "...\"" : "\"");
}

glm::vec3 ReadVector(const JsonAt& v, double min, double max)
{
    // The size is settled before the loop indexes elements 0 to 2; a shorter or longer array is
    // refused, not padded or cut.
    if (!v.value().is_array() || v.value().size() != 3)
        v.Refuse("expected an array of three numbers [x, y, z], found " + engine::DescribeJson(v.value()));
    glm::vec3 out;
    for (size_t i = 0; i < 3; ++i) out[static_cast<int>(i)] = static_cast<float>(v.NumberAt(i, min, max));
    return out;
}

glm::vec4 ReadColor(const JsonAt& v)
{
    // Anything but an array counts as size 0, and so meets the same refusal as an array of the
    // wrong length.
    const size_t size = v.value().is_array() ? v.value().size() : 0;
    if (size != 3 && size != 4)
        v.Refuse("expected a colour [r, g, b] or [r, g, b, a], found " + engine::DescribeJson(v.value()));
    // Starting from 1 leaves a colour without alpha opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    glm::vec4 out{1.0f};
    for (size_t i = 0; i < size; ++i) out[static_cast<int>(i)] = static_cast<float>(v.NumberAt(i, 0.0, 1.0));
    return out;
}

// Used for object names and for the references to them, so both obey the same rules. Because an
// empty name is refused, an empty string in the Reader can stand for a name that was not given.
std::string ReadName(const JsonAt& v)
{
    const std::string& name = v.String();
    if (name.empty()) v.Refuse("expected a name, found an empty string");
    if (name.size() > LevelFormat::kMaxNameLength)
        v.Refuse("a name of at most " + std::to_string(LevelFormat::kMaxNameLength) +
                 " characters is expected");
    if (name.find('/') != std::string::npos)
        v.Refuse("a name may not contain '/' (the game looks objects up by paths of names)");
    return name;
}

// Converts by the type the prefab declares, not by the type found in the file; for Int and Float
// the declared min and max are the accepted range.
PrefabParamValue ReadParam(const PrefabParam& p, const JsonAt& v)
{
    switch (p.type) {
    case PrefabParamType::Int:
        return v.Int(static_cast<int64_t>(p.min), static_cast<int64_t>(p.max));
    case PrefabParamType::Float:
        return static_cast<float>(v.Number(p.min, p.max));
    case PrefabParamType::Bool:
        return v.Bool();
    case PrefabParamType::Choice: {
        // The match is exact, including case. A value that is not a string, or that equals no
        // choice, falls through to the refusal below.
        if (v.value().is_string())
            for (const std::string& c : p.choices)
                if (v.value().get_ref<const std::string&>() == c) return c;
        v.Refuse("expected " + p.Expectation() + ", found " + engine::DescribeJson(v.value()));
    }
    case PrefabParamType::Color:
        return ReadColor(v);
    case PrefabParamType::Vector:
        return ReadVector(v, -LevelFormat::kMaxCoordinate, LevelFormat::kMaxCoordinate);
    }
    // Each case above returns or refuses, so this is reached just for a type outside the enum. The
    // function has no value to return here and relies on Refuse not coming back.
    v.Refuse("unreadable parameter");
}

// An object's parent as the file names it, held until the whole list is read: before that, nobody
// can tell whether the name is unique.
struct Pending
{
    std::string parentName; // empty: the root
    bool hasParent = false;
};

// Reads one document and is then spent, since Read moves the finished level out. definitions_ and
// pending_ run parallel to level_.objects: entry i of each belongs to object i, and the checks
// after reading depend on that.
class Reader
{
public:
    Reader(std::string_view fileName, const Prefabs& prefabs, int enemyCharacters)
        : prefabs_(prefabs), enemyCharacters_(enemyCharacters)
    {
        level_.fileName = std::string(fileName);
        std::string base(fileName);
        // The folder goes first, then the ending: "assets/levels/03-gates.json" gives "03-gates".
        // A bare ".json" stays as it is, because cutting it would leave an empty name.
        if (size_t slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
        if (base.size() > 5 && base.ends_with(".json")) base.resize(base.size() - 5);
        level_.name = base;
    }

    LevelFile Read(const json& document)
    {
        const JsonAt doc(document);
        doc.Object("an object (the layout)");
        // A misspelled field is refused here instead of being silently ignored; "comment" is let
        // through and not read.
        doc.OnlyFields({"format", "comment", "level", "levelData", "objects"});
        if (std::optional<JsonAt> format = doc.Optional("format")) ReadFormat(*format);
        ReadLevel(doc.Required("level", "the layout's settings (enemy groups, enemy look)"));
        level_.levelData = TerrainDataJson::Check(doc.Required("levelData", "the terrain of the layout"));
        ReadObjects(doc.Required("objects", "the list of placed objects"));
        // Has to come last: it needs the full object list as well as the group and boss names
        // stored by ReadLevel.
        Resolve();
        // A plain return would copy a member, object list and all, so the move is spelled out.
        return std::move(level_);
    }

private:
    void ReadFormat(const JsonAt& at)
    {
        const json& v = at.value();
        // The JSON library stores a 1 parsed from text as unsigned, but a 1 put in from a C++ int
        // as signed, so both are accepted; 1.0 is a floating-point value and is refused. Unsigned
        // is asked first because is_number_integer is true for it as well.
        bool one = v.is_number_unsigned()
                       ? v.get<uint64_t>() == static_cast<uint64_t>(LevelFormat::kVersion)
                       : v.is_number_integer() && v.get<int64_t>() == LevelFormat::kVersion;
        if (!one)
            at.Refuse("expected " + std::to_string(LevelFormat::kVersion) +
                      " (the format this game reads), found " + engine::DescribeJson(v));
    }

    void ReadLevel(const JsonAt& level)
    {
        level.Object();
        level.OnlyFields({"enemyCharacter", "enemyParentsThatTriggerLevelComplete", "boss", "comment"});
        // With 5 looks the index may be 0 to 4; with the count unknown (0) the fixed upper bound
        // applies.
        int maxLook = enemyCharacters_ > 0 ? enemyCharacters_ - 1 : LevelFormat::kMaxEnemyCharacter;
        level_.enemyCharacter =
            level.Required("enemyCharacter", "the index of the enemies' look").Int(0, maxLook);
        const JsonAt groups = level.Required("enemyParentsThatTriggerLevelComplete",
                                             "the names of the enemy groups (may be empty)");
        const size_t count = groups.Array("an array of object names");
        // Kept as names for now, because the objects they mean are read later; Resolve looks them
        // up.
        for (size_t i = 0; i < count; ++i) groupNames_.push_back(ReadName(groups[i]));
        if (std::optional<JsonAt> boss = level.Optional("boss")) bossName_ = ReadName(*boss);
    }

    void ReadObjects(const JsonAt& objects)
    {
        const size_t count = objects.Array("an array of objects");
        // Tested before the loop, so an oversized list is refused without reading its objects.
        if (count > LevelFormat::kMaxObjects)
            objects.Refuse("holds " + std::to_string(count) + " objects, at most " +
                           std::to_string(LevelFormat::kMaxObjects) + " are read");
        for (size_t i = 0; i < count; ++i) ReadObject(objects[i]);
        CheckCounts();
    }

    // Limits what the layout brings into play, by role. A crowd container counts for its "count"
    // parameter and not for itself, so a count of 12 with 30 enemies and a boss makes 43 units;
    // enemy groups add nothing.
    void CheckCounts()
    {
        std::size_t units = 0, props = 0;
        for (size_t i = 0; i < definitions_.size(); ++i) {
            switch (definitions_[i]->role) {
            case PrefabRole::Prop:
                ++props;
                break;
            case PrefabRole::CrowdParent:
                // The max keeps a negative count from becoming a huge number in the unsigned sum.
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

    // Takes name and pose from the prefab's template first, then lets the fields present in the
    // file replace them. The parent stays a name until Resolve turns it into an index.
    void ReadObject(const JsonAt& o)
    {
        o.Object();
        o.OnlyFields(
            {"prefab", "name", "tag", "position", "rotation", "scale", "parent", "params", "comment"});
        PlacedObject placed;
        placed.jsonPath = o.pointer();
        const JsonAt prefab = o.Required("prefab", "every object names its prefab");
        placed.prefab = prefab.String();
        const PrefabDefinition* def = prefabs_.Find(placed.prefab);
        // A definition without a template is refused like an unknown name, because the defaults
        // below are read from its root.
        if (!def || !def->root) {
            std::string hint = prefabs_.CaseInsensitiveMatch(placed.prefab);
            prefab.Refuse("unknown prefab " + Quoted(placed.prefab) +
                          (hint.empty() ? "; docs/levels.md lists the prefabs"
                                        : "; did you mean " + Quoted(hint) + "?"));
        }
        const engine::Transform& pose = def->root->transform();
        placed.name = def->root->name;
        placed.position = pose.localPosition();
        placed.rotation = pose.localEulerAngles();
        placed.scale = pose.localScale();
        if (std::optional<JsonAt> name = o.Optional("name")) placed.name = ReadName(*name);
        if (std::optional<JsonAt> tag = o.Optional("tag")) {
            const std::string& t = tag->String();
            // A unit's tag is part of what it is (a standing recruit is "StopHuman"), and the crowd
            // container's would reach every soldier in it.
            if (def->role != PrefabRole::Prop)
                tag->Refuse(Quoted(def->name) + " keeps its own tag; only props take another");
            if (!PrefabTags::IsLayoutTag(t)) {
                std::string hint = PrefabTags::CaseInsensitiveMatch(t);
                tag->Refuse("unknown tag " + Quoted(t) +
                            (hint.empty() ? "; docs/levels.md lists the tags a layout may use"
                                          : "; did you mean " + Quoted(hint) + "?"));
            }
            placed.tag = t;
        }
        const double c = LevelFormat::kMaxCoordinate;
        if (std::optional<JsonAt> v = o.Optional("position")) placed.position = ReadVector(*v, -c, c);
        if (std::optional<JsonAt> v = o.Optional("rotation")) placed.rotation = ReadVector(*v, -c, c);
        if (std::optional<JsonAt> v = o.Optional("scale")) {
            // The positive minimum rules out zero and negative scales. A single number applies to
            // each axis: 2 becomes (2, 2, 2).
            const double minScale = 0.001, maxScale = LevelFormat::kMaxScale;
            if (v->value().is_number())
                placed.scale = glm::vec3(static_cast<float>(v->Number(minScale, maxScale)));
            else
                placed.scale = ReadVector(*v, minScale, maxScale);
        }
        Pending pending;
        if (std::optional<JsonAt> parent = o.Optional("parent")) {
            pending.parentName = ReadName(*parent);
            pending.hasParent = true;
        }
        placed.params = PrefabParams(def->params);
        if (std::optional<JsonAt> params = o.Optional("params")) ReadParams(*def, *params, placed.params);

        // The three lists grow together, one entry per object; adding to one of them alone would
        // shift what index i means in Resolve and the checks.
        definitions_.push_back(def);
        pending_.push_back(std::move(pending));
        level_.objects.push_back(std::move(placed));
    }

    void ReadParams(const PrefabDefinition& def, const JsonAt& params, PrefabParams& out)
    {
        params.Object("an object of parameters");
        for (const auto& [key, value] : params.value().items()) {
            // items() yields the bare value, so its pointer is put together here; with it a bad
            // amount is reported at, say, /objects/4/params/amount.
            const JsonAt at(value, JsonChild(params.pointer(), key));
            const PrefabParam* param = nullptr;
            for (const PrefabParam& p : def.params)
                if (p.name == key) param = &p;
            if (!param) {
                if (def.params.empty()) at.Refuse(Quoted(def.name) + " takes no parameters");
                std::string list;
                for (const PrefabParam& p : def.params) list += (list.empty() ? "" : ", ") + p.name;
                at.Refuse("unknown parameter of " + Quoted(def.name) + "; its parameters are " + list);
            }
            out.Set(key, ReadParam(*param, at));
        }
    }

    // The one object with this name, for a reference at `path`.
    int Named(const std::string& name, const std::string& path, const char* what)
    {
        // Objects may share a name, as several enemies of one prefab do when the file names none
        // of them; a name that is referred to must pick out one. With more matches the message
        // shows the first two in file order, since a multimap keeps equal keys in the order they
        // were added.
        auto [first, last] = byName_.equal_range(name);
        if (first == last) Refuse(path, "no object is named " + Quoted(name));
        if (std::next(first) != last)
            Refuse(path, std::string(what) + " " + Quoted(name) + " is ambiguous: " +
                             level_.objects[static_cast<size_t>(first->second)].jsonPath + " and " +
                             level_.objects[static_cast<size_t>(std::next(first)->second)].jsonPath +
                             " have that name");
        return first->second;
    }

    // The steps build on each other: the name index serves the lookups, and CheckPlacements needs
    // the parent indices, the group list and the crowd index that the steps before it fill in.
    void Resolve()
    {
        auto& objects = level_.objects;
        for (size_t i = 0; i < objects.size(); ++i) byName_.emplace(objects[i].name, static_cast<int>(i));

        for (size_t i = 0; i < objects.size(); ++i) {
            if (!pending_[i].hasParent) continue;
            std::string path = JsonChild(objects[i].jsonPath, "parent");
            int parent = Named(pending_[i].parentName, path, "the parent");
            // This also catches an object that names itself (4 >= 4). With parents ahead of their
            // children there can be no cycle, and LevelLoader::Build can create the objects in one
            // pass.
            if (parent >= static_cast<int>(i))
                Refuse(path, "the parent " + Quoted(pending_[i].parentName) + " (" +
                                 objects[static_cast<size_t>(parent)].jsonPath +
                                 ") must come earlier in the list than its children");
            objects[i].parent = parent;
        }

        const std::string groupsPath = "/level/enemyParentsThatTriggerLevelComplete";
        for (size_t g = 0; g < groupNames_.size(); ++g) {
            std::string path = JsonChild(groupsPath, g);
            int index = Named(groupNames_[g], path, "the enemy group");
            if (definitions_[static_cast<size_t>(index)]->role != PrefabRole::EnemyGroup)
                Refuse(path, Quoted(groupNames_[g]) + " is a " +
                                 Quoted(objects[static_cast<size_t>(index)].prefab) +
                                 ", not an \"Enemy Group\": only a group of enemies ever empties");
            level_.enemyGroups.push_back(index);
        }
        // An empty name means the file has no boss entry; level_.boss then stays -1.
        if (!bossName_.empty()) level_.boss = Named(bossName_, "/level/boss", "the boss");

        CheckCrowd();
        CheckPlacements();
    }

    // Goes by the list in the level settings, not by role: an "Enemy Group" object that is not
    // listed there does not count.
    bool IsGroup(int index) const
    {
        for (int g : level_.enemyGroups)
            if (g == index) return true;
        return false;
    }

    // Finds the container by its fixed name, as no field refers to it, and leaves its index in
    // crowd_. The name must occur exactly once and sit on the right prefab.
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
        // The file can give this name to an object of another prefab, so the name alone proves
        // nothing.
        if (definitions_[static_cast<size_t>(first->second)]->role != PrefabRole::CrowdParent)
            Refuse(JsonChild(crowd.jsonPath, "prefab"),
                   "the object named \"Soldiers Parent\" must be the \"Soldiers "
                   "Parent\" prefab, which carries the crowd's watch");
        crowd_ = first->second;
    }

    // Checks each object against its direct parent, both ways round: walkers must be under the
    // crowd and nothing else may be, and the same goes for enemies and the listed groups. Deeper
    // nesting is not looked at: a prop whose parent is an enemy passes, since that parent is
    // neither the crowd nor a group.
    void CheckPlacements()
    {
        const auto& objects = level_.objects;
        int boss = -1;
        for (size_t i = 0; i < objects.size(); ++i) {
            const PlacedObject& o = objects[i];
            const PrefabRole role = definitions_[i]->role;
            const std::string parentPath = JsonChild(o.jsonPath, "parent");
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
                    Refuse(JsonChild(o.jsonPath, "name"),
                           "the boss must keep the name \"Boss\": the game finds it by it");
                // Bosses are counted by role, whether or not level.boss names one; the index of
                // the first is kept so that the message can point to it.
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
    // Filled by Resolve. A multimap, because a plain map would hide the second object of a name
    // from Named and CheckCrowd.
    std::multimap<std::string, int> byName_;
    int crowd_ = -1;
};

// Leaves level unset, which is what makes ok() false.
LevelReadResult Refusal(std::string_view fileName, const engine::JsonProblem& problem)
{
    LevelReadResult result;
    result.error = engine::JsonMessage(fileName, problem);
    return result;
}

} // namespace

LevelReadResult LevelFormat::Read(const json& document, std::string_view fileName, const Prefabs& prefabs,
                                  int enemyCharacters)
{
    // The Reader lives for one statement; when it throws, whatever it had read goes with it.
    // Exceptions other than JsonProblem pass on to the caller.
    try {
        LevelReadResult result;
        result.level = Reader(fileName, prefabs, enemyCharacters).Read(document);
        return result;
    } catch (const engine::JsonProblem& problem) {
        return Refusal(fileName, problem);
    }
}

namespace {

ParsedLevelFile ParseText(std::string_view text, std::string_view fileName)
{
    ParsedLevelFile parsed;
    parsed.path = fileName;
    // Needed here too because ReadText passes in text that went through no file limit. The empty
    // pointer makes the message speak of the file as a whole.
    if (text.size() > LevelFormat::kMaxFileBytes) {
        parsed.error =
            Refusal(fileName, {"", "the file holds " + std::to_string(text.size()) + " bytes, at most " +
                                       std::to_string(LevelFormat::kMaxFileBytes) + " are read"})
                .error;
        return parsed;
    }
    engine::JsonDocument document = engine::ParseJsonText(text, fileName, LevelFormat::kMaxDepth);
    if (!document.ok()) {
        parsed.error = std::move(document.error);
        return parsed;
    }
    // Shared and const, so copies of a ParsedLevelFile point to the same tree instead of
    // duplicating it.
    parsed.json = std::make_shared<const json>(std::move(*document.json));
    return parsed;
}

} // namespace

LevelReadResult LevelFormat::ReadText(std::string_view text, std::string_view fileName,
                                      const Prefabs& prefabs, int enemyCharacters)
{
    return Read(ParseText(text, fileName), prefabs, enemyCharacters);
}

ParsedLevelFile LevelFormat::Parse(const std::string& path)
{
    engine::FileReadResult file = engine::ReadWholeFile(path, kMaxFileBytes, "a level file");
    // A failed read travels on as a null json with its message, which Read hands over unchanged;
    // the caller of Parse need not test for it first.
    if (!file.ok()) return {path, nullptr, file.error};
    return ParseText(file.text, path);
}

LevelReadResult LevelFormat::Read(const ParsedLevelFile& parsed, const Prefabs& prefabs, int enemyCharacters)
{
    if (!parsed.json) return {std::nullopt, parsed.error};
    return Read(*parsed.json, parsed.path, prefabs, enemyCharacters);
}

LevelReadResult LevelFormat::ReadFile(const std::string& path, const Prefabs& prefabs, int enemyCharacters)
{
    return Read(Parse(path), prefabs, enemyCharacters);
}

bool LevelFormat::IsLevelFileName(std::string_view fileName)
{
    if (!fileName.ends_with(".json")) return false;
    std::string_view stem = fileName.substr(0, fileName.size() - 5);
    size_t digits = 0;
    while (digits < stem.size() && stem[digits] >= '0' && stem[digits] <= '9') ++digits;
    // "03-gates" has two digits and a dash at index 2. "3-gates" fails for its single digit, "03"
    // for the missing dash, "03-" for having nothing after it. The length is compared before
    // stem[digits] is read, so a stem of digits alone is not read past its end.
    if (digits < 2 || digits >= stem.size() || stem[digits] != '-' || digits + 1 == stem.size()) return false;
    for (char c : stem.substr(digits + 1)) {
        // Plain ASCII ranges keep the answer independent of the locale; a space, a dot or a slash
        // is refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}
