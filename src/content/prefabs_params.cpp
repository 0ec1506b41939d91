/*
 * Builds the descriptions of the parameters a prefab declares, and looks up the values that one
 * placed copy reads. Each factory stores its default in the variant under the C++ type that the
 * getter of the same name later asks for, and a lookup depends on that match. A read tries the
 * value set on the copy first, then the default in the schema, and logs an error when neither
 * holds the requested type.
 */
#include "content/prefabs_params.h"

#include "engine/core/log.h"

#include <cmath>
#include <sstream>

namespace {

// Default stream formatting drops trailing zeros, so 30.0 reads "30" and -0.5 stays "-0.5"; it
// keeps six significant digits.
std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

PrefabParam PrefabParam::Int(std::string name, int min, int max, int def, std::string meaning)
{
    PrefabParam p;
    p.name = std::move(name);
    p.type = PrefabParamType::Int;
    p.min = min;
    p.max = max;
    // The argument's type picks the alternative in the variant: this default is found by Int() but
    // not by Float(), because Get does not convert between them.
    p.defaultValue = def;
    p.meaning = std::move(meaning);
    return p;
}

PrefabParam PrefabParam::Float(std::string name, double min, double max, float def, std::string meaning)
{
    PrefabParam p;
    p.name = std::move(name);
    p.type = PrefabParamType::Float;
    p.min = min;
    p.max = max;
    p.defaultValue = def;
    p.meaning = std::move(meaning);
    return p;
}

PrefabParam PrefabParam::Bool(std::string name, bool def, std::string meaning)
{
    PrefabParam p;
    p.name = std::move(name);
    p.type = PrefabParamType::Bool;
    p.defaultValue = def;
    p.meaning = std::move(meaning);
    return p;
}

PrefabParam PrefabParam::Choice(std::string name, std::vector<std::string> choices, std::string def,
                                std::string meaning)
{
    PrefabParam p;
    p.name = std::move(name);
    p.type = PrefabParamType::Choice;
    p.choices = std::move(choices);
    p.defaultValue = std::move(def);
    p.meaning = std::move(meaning);
    return p;
}

PrefabParam PrefabParam::Color(std::string name, glm::vec4 def, std::string meaning)
{
    PrefabParam p;
    p.name = std::move(name);
    p.type = PrefabParamType::Color;
    p.defaultValue = def;
    p.meaning = std::move(meaning);
    return p;
}

PrefabParam PrefabParam::Vector(std::string name, glm::vec3 def, std::string meaning)
{
    PrefabParam p;
    p.name = std::move(name);
    p.type = PrefabParamType::Vector;
    p.defaultValue = def;
    p.meaning = std::move(meaning);
    return p;
}

std::string PrefabParam::Expectation() const
{
    switch (type) {
    case PrefabParamType::Int:
        return "an integer from " + Number(min) + " to " + Number(max);
    case PrefabParamType::Float:
        return "a number from " + Number(min) + " to " + Number(max);
    case PrefabParamType::Bool:
        return "true or false";
    case PrefabParamType::Choice: {
        std::string s = "one of ";
        // Only entries after the first get a comma, so the choices A and B give: one of "A", "B".
        for (size_t i = 0; i < choices.size(); ++i) s += (i ? ", \"" : "\"") + choices[i] + "\"";
        return s;
    }
    case PrefabParamType::Color:
        return "a colour [r, g, b] or [r, g, b, a] with values from 0 to 1";
    case PrefabParamType::Vector:
        return "a vector [x, y, z]";
    }
    return {};
}

template <class T> T PrefabParams::Get(std::string_view name) const
{
    // A stored value of another type does not end the search; it falls through to the schema's
    // default.
    if (auto it = values_.find(name); it != values_.end())
        if (const T* v = std::get_if<T>(&it->second)) return *v;
    // The schema is borrowed, so the vector must outlive this object; it is null after default
    // construction, and then only values passed to Set can be found.
    if (schema_)
        for (const PrefabParam& p : *schema_)
            if (p.name == name)
                if (const T* v = std::get_if<T>(&p.defaultValue)) return *v;
    // Only a prefab reading a parameter it never declared gets here.
    engine::Log::Error(engine::LogChannel::Content,
                       "prefab parameter '" + std::string(name) + "' is not declared with this type");
    return T{};
}

int PrefabParams::Int(std::string_view name) const { return Get<int>(name); }
float PrefabParams::Float(std::string_view name) const { return Get<float>(name); }
bool PrefabParams::Bool(std::string_view name) const { return Get<bool>(name); }
std::string PrefabParams::Choice(std::string_view name) const { return Get<std::string>(name); }
glm::vec4 PrefabParams::Color(std::string_view name) const { return Get<glm::vec4>(name); }
glm::vec3 PrefabParams::Vector(std::string_view name) const { return Get<glm::vec3>(name); }
