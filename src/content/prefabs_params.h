#pragma once
// The settings a prefab takes from a level file ("params"): what each one is, its range and its
// default (PrefabParam), and the values one placed copy was given (PrefabParams). The level reader
// checks every value against the prefab's list before anything is built, so a prefab's configure step
// reads values that are known to be in range.
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class PrefabParamType
{
    Int,    // whole number within [min, max]
    Float,  // finite number within [min, max]
    Bool,   // true or false
    Choice, // one of `choices`
    Color,  // [r, g, b] or [r, g, b, a], each 0 .. 1
    Vector, // [x, y, z]
};

using PrefabParamValue = std::variant<int, float, bool, std::string, glm::vec4, glm::vec3>;

struct PrefabParam
{
    std::string name;
    PrefabParamType type = PrefabParamType::Float;
    double min = 0.0; // Int, Float: inclusive bounds
    double max = 0.0;
    std::vector<std::string> choices; // Choice
    PrefabParamValue defaultValue;
    std::string meaning; // one line, with units; shown by the docs and in messages

    static PrefabParam Int(std::string name, int min, int max, int def, std::string meaning);
    static PrefabParam Float(std::string name, double min, double max, float def, std::string meaning);
    static PrefabParam Bool(std::string name, bool def, std::string meaning);
    static PrefabParam Choice(std::string name, std::vector<std::string> choices, std::string def,
                              std::string meaning);
    static PrefabParam Color(std::string name, glm::vec4 def, std::string meaning);
    static PrefabParam Vector(std::string name, glm::vec3 def, std::string meaning);

    // "an integer from 1 to 100", "one of "Multiplier", "Subtractor"" ...
    std::string Expectation() const;
};

// The values of one placed copy. A parameter that was not given reads its default.
class PrefabParams
{
public:
    PrefabParams() = default;
    explicit PrefabParams(const std::vector<PrefabParam>& schema) : schema_(&schema) {}

    void Set(std::string name, PrefabParamValue value) { values_[std::move(name)] = std::move(value); }
    // True when the level file gave this parameter.
    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
    bool empty() const { return values_.empty(); }

    int Int(std::string_view name) const;
    float Float(std::string_view name) const;
    bool Bool(std::string_view name) const;
    std::string Choice(std::string_view name) const;
    glm::vec4 Color(std::string_view name) const;
    glm::vec3 Vector(std::string_view name) const;

private:
    template <class T> T Get(std::string_view name) const;

    const std::vector<PrefabParam>* schema_ = nullptr;
    std::map<std::string, PrefabParamValue, std::less<>> values_;
};
