/*
 * Ties scene names to the functions that build them. Lookup and the printed list both walk one
 * table, so a scene added there can be started and is listed without further changes.
 */
#include "scene_catalog.h"

#include "content/main_scene.h"
#include "content/showcase_scene.h"
#include "engine/ui/font.h"
#include "tools/demo_scene.h"
#include "tools/gallery_scene.h"
#include "tools/prefs_soak_scene.h"

#include <vector>

namespace sandmarch {
namespace {

const std::vector<SceneEntry>& Catalog()
{
    // Built on the first call and constant afterwards, so the pointers FindScene returns stay
    // valid while the program runs. The builders here ignore their index argument.
    static const std::vector<SceneEntry> catalog = {
        // The game.
        {"main", 0, [](engine::Scene& scene, int) { MainScene::Build(scene); },
         &MainScene::PrepareInBackground},
        // Everything the renderer draws, to look at (sandmarch --scene demo).
        {"demo", 0, [](engine::Scene& scene, int) { DemoScene::Build(scene); },
         &engine::Font::PrepareDefault},
        {"gallery", 2, [](engine::Scene& s, int) { GalleryScene::Build(s); }, &engine::Font::PrepareDefault},
        // Writes preferences every frame, for the kill test (sandmarch --headless --scene prefs-soak).
        {"prefs-soak", 0, [](engine::Scene& s, int) { PrefsSoakScene::Build(s); }, {}},
        {"showcase", 1, [](engine::Scene& s, int) { BuildShowcaseScene(s, ShowcaseCharacters()); },
         &engine::Font::PrepareDefault},
    };
    return catalog;
}

} // namespace

const SceneEntry* FindScene(const std::string& name)
{
    // The match is exact and case-sensitive; an unknown name gives null.
    for (const SceneEntry& e : Catalog())
        if (e.name == name) return &e;
    return nullptr;
}

std::string SceneNames()
{
    std::string names;
    // Keeps the table's order, with a separator before each name but the first: "main, demo,
    // gallery, ...".
    for (const SceneEntry& e : Catalog()) names += (names.empty() ? "" : ", ") + e.name;
    return names;
}

} // namespace sandmarch
