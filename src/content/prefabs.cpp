/*
 * Keeps the list of prefab definitions and makes configured copies of their templates. The
 * constructor names the layers, then lets each group of builders register through Add, which
 * configures the template with its defaults before storing it. Place looks a definition up by
 * exact name, instantiates its template into the target scene and runs the definition's configure
 * function on the copy.
 */
#include "content/prefabs.h"

#include "content/prefabs_course.h"
#include "content/prefabs_crowd.h"
#include "content/prefabs_finish.h"
#include "content/prefabs_scenery.h"
#include "content/prefabs_tags.h"
#include "content/prefabs_traps.h"
#include "crowd/crowd_layers.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // The size check must come first, because this form of std::equal reads as many characters
    // from b as a has. The casts keep negative char values out of std::tolower, where they are
    // undefined behaviour.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

Prefabs::Prefabs(engine::Scene& templates) : templates_(&templates)
{
    // Comes before the builders, since some of them look a layer up by name while building. The
    // order of the calls below is the order all() reports.
    CrowdLayers::NameLayers();
    PrefabsCrowd::Register(*this);
    PrefabsCourse::Register(*this);
    PrefabsTraps::Register(*this);
    PrefabsFinish::Register(*this);
    PrefabsScenery::Register(*this);
}

Prefabs& Prefabs::Shared()
{
    // Built on first use and never torn down: templates and level layouts made from it live for the
    // whole run, across scene reloads.
    struct Holder
    {
        engine::Scene templates{engine::Scene::Kind::Templates};
        // Declared after the scene because it is constructed from it.
        Prefabs prefabs{templates};
    };
    static Holder* holder = new Holder();
    return holder->prefabs;
}

PrefabDefinition& Prefabs::Add(PrefabDefinition definition)
{
    // The template shows what a copy with default parameters looks like.
    if (definition.configure && definition.root)
        definition.configure(*this, *templates_, *definition.root, PrefabParams(definition.params));
    // Each definition has its own allocation, so pointers from Find and references returned here
    // stay valid when the vector grows.
    definitions_.push_back(std::make_unique<PrefabDefinition>(std::move(definition)));
    return *definitions_.back();
}

const PrefabDefinition* Prefabs::Find(std::string_view name) const
{
    for (const auto& d : definitions_)
        if (d->name == name) return d.get();
    return nullptr;
}

engine::GameObject* Prefabs::Template(std::string_view name) const
{
    const PrefabDefinition* d = Find(name);
    return d ? d->root.get() : nullptr;
}

std::vector<const PrefabDefinition*> Prefabs::all() const
{
    std::vector<const PrefabDefinition*> result;
    for (const auto& d : definitions_) result.push_back(d.get());
    return result;
}

std::string Prefabs::CaseInsensitiveMatch(std::string_view name) const
{
    // An exact match is returned as well, so a result alone does not prove that the case was
    // wrong.
    for (const auto& d : definitions_)
        if (EqualIgnoringCase(d->name, name)) return d->name;
    return {};
}

engine::GameObject* Prefabs::Place(std::string_view name, engine::Scene& scene, engine::Transform* parent,
                                   const PrefabParams& params) const
{
    const PrefabDefinition* d = Find(name);
    engine::GameObject* source = d ? d->root.get() : nullptr;
    // Catches both an unknown name and a definition without a template.
    if (!source) {
        engine::Log::Error(engine::LogChannel::Content, "no prefab is named \"" + std::string(name) + "\"");
        return nullptr;
    }
    engine::GameObject& copy = scene.Instantiate(*source, parent);
    copy.name = source->name;
    if (d->configure) d->configure(*this, scene, copy, params);
    return &copy;
}

engine::GameObject* Prefabs::Place(std::string_view name, engine::Scene& scene,
                                   engine::Transform* parent) const
{
    const PrefabDefinition* d = Find(name);
    // For an unknown name the empty parameters are never read: the other overload logs the error
    // and returns null.
    return Place(name, scene, parent, d ? PrefabParams(d->params) : PrefabParams());
}
