// Whole frames of the game as the program plays it headless: the real main scene in the same
// engine::Runtime the app runs (every system, the renderer with the null back end, silent audio), on
// a level whose gates grow the crowd to about N soldiers. The player's script taps
// the sand to start and digs one stroke through the middle of the field, the way
// scripts/measure-performance plays the same levels. The course is run until the crowd has stopped
// growing; then whole 1/60 s frames are timed while it marches on. The counters split the frame by
// part and by engine system (milliseconds per frame, from engine::FrameProfile; sys_*_ms as the F3
// overlay shows them) and report the crowd's size.
//
// One course is kept alive across the repetitions of a size, so the repetitions time consecutive
// stretches of the same march; it is rebuilt when the size changes.
#include "content/character_library.h"
#include "content/level_loader.h"
#include "content/main_scene.h"
#include "content/prefabs.h"
#include "engine/core/frame_profile.h"
#include "engine/core/frame_split.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"
#include "flow/level_manager.h"
#include "ui/ui_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 60;
constexpr int kMaxSetupFrames = 900; // 15 s of game time: the crowd is complete long before
constexpr int kSettledFrames = 30;   // frames without growth that count as a complete crowd

// The level folder that grows the crowd to about `soldiers`.
std::string LevelFolder(int soldiers)
{
    const std::string root = SANDMARCH_SOURCE_DIR "/bench/";
    return soldiers == 2000 ? root + "levels" : root + "levels-" + std::to_string(soldiers);
}

// Each folder's layouts, loaded once into the shared prefab templates.
const std::vector<Ref<Level>>& Layouts(int soldiers)
{
    static std::map<int, LevelFolderResult> loaded;
    auto it = loaded.find(soldiers);
    if (it == loaded.end()) {
        Prefabs& prefabs = Prefabs::Shared();
        it = loaded
                 .emplace(soldiers,
                          LevelLoader::LoadFolder(LevelFolder(soldiers), prefabs, prefabs.templates(),
                                                  CharacterLibrary::Shared().enemyCount()))
                 .first;
    }
    if (it->second.layouts.empty())
        throw std::runtime_error("no level in " + LevelFolder(soldiers) +
                                 (it->second.problems.empty() ? "" : ": " + it->second.problems.front()));
    return it->second.layouts;
}

struct GameCourse
{
    std::unique_ptr<Runtime> runtime;
    ScriptedInputBackend* script = nullptr;
    int soldiersWanted = 0;
    int setupFrames = 0;

    explicit GameCourse(int soldiers) : soldiersWanted(soldiers)
    {
        Log::SetQuiet(true);
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Prefs::Use(nullptr);
        Services::Reset();
        Input::Reset();
        Physics::ResetSettings();
        Brackwater::UIManager::gameState = Brackwater::UIManager::GameState::MENU;

        ScriptParseResult parsed =
            ParseInputScript("1 tap 0.5 0.45\n1.5 drag 0.5 0.8 0.5 0.2 1.5\n", "game-frame-bench");
        auto backend = std::make_unique<ScriptedInputBackend>(std::move(parsed.events));
        script = backend.get();
        const std::vector<Ref<Level>>& layouts = Layouts(soldiers);
        RuntimeSettings settings;
        settings.seed = 1;
        settings.input = std::move(backend);
        settings.services.emplace().ads = AdMode::Off;
        settings.build = [&layouts](Scene& s, int) {
            MainScene::Build(s);
            // The scene plays the game's own levels; this course plays the fixture instead.
            for (const auto& go : s.objects())
                if (auto* levels = go->GetComponent<LevelManager>()) levels->levelLayouts = layouts;
        };
        runtime = std::make_unique<Runtime>(std::move(settings));
        if (std::string error = runtime->Start(); !error.empty()) throw std::runtime_error(error);

        int best = 0, sinceGrowth = 0;
        while (setupFrames < kMaxSetupFrames) {
            runtime->Frame(kFrame);
            ++setupFrames;
            int n = CrowdSize();
            if (n > best) {
                best = n;
                sinceGrowth = 0;
            } else if (script->finished() && ++sinceGrowth >= kSettledFrames) {
                break;
            }
        }
    }

    ~GameCourse()
    {
        runtime.reset();
        Services::Reset();
        Prefs::Use(nullptr);
        Input::Reset();
        Physics::ResetSettings();
    }

    int CrowdSize() const
    {
        GameObject* crowd = runtime->scene().Find("Soldiers Parent");
        return crowd ? crowd->transform().childCount() : 0;
    }
};

std::unique_ptr<GameCourse>& CurrentCourse()
{
    static std::unique_ptr<GameCourse> course;
    return course;
}

GameCourse& Course(int soldiers)
{
    std::unique_ptr<GameCourse>& course = CurrentCourse();
    if (!course || course->soldiersWanted != soldiers) {
        course.reset(); // one course at a time: a 4000-soldier scene is large
        course = std::make_unique<GameCourse>(soldiers);
        // The course must go before the shared prefabs and libraries it was built from, which were
        // made after the pointer above: an exit handler registered now runs before their destructors.
        static const bool registered = [] { return std::atexit([] { CurrentCourse().reset(); }) == 0; }();
        (void)registered;
    }
    return *course;
}

void BM_GameFrame(benchmark::State& state)
{
    GameCourse& course = Course(static_cast<int>(state.range(0)));
    Runtime& runtime = *course.runtime;
    const uint64_t stepsBefore = runtime.physics().stepCount();
    FrameProfile::Reset();
    FrameProfile::SetEnabled(true);
    Scene::SetCurrent(&runtime.scene());
    for (auto _ : state) runtime.Frame(kFrame);
    FrameProfile::SetEnabled(false);

    const double frames = static_cast<double>(state.iterations());
    for (int s = 0; s < FrameProfile::kSectionCount; ++s) {
        auto section = static_cast<FrameProfile::Section>(s);
        state.counters[std::string(FrameProfile::Name(section)) + "_ms"] =
            FrameProfile::Seconds(section) * 1000.0 / frames;
    }
    // Each engine system over all its phases, as the F3 overlay splits the frame.
    for (const FrameSplit::Row& row : runtime.frameSplit().SinceReset(frames))
        if (row.system) {
            std::string name = row.label;
            std::replace(name.begin(), name.end(), ' ', '_');
            state.counters["sys_" + name + "_ms"] = row.milliseconds;
        }
    state.counters["soldiers"] = course.CrowdSize();
    state.counters["steps/frame"] = static_cast<double>(runtime.physics().stepCount() - stepsBefore) / frames;
    state.counters["instances"] = runtime.renderer().stats().instances;
    state.counters["culled"] = runtime.renderer().stats().culled;
    state.counters["triangles"] = static_cast<double>(runtime.renderer().stats().triangles);
    state.counters["in_game"] = Brackwater::UIManager::gameState == Brackwater::UIManager::GameState::GAME;
    // The course stays alive for the next repetition; the benchmarks that run meanwhile must not see
    // its interface's draw list or take its scene for theirs.
    DrawList2D::Frame().Clear();
    Scene::SetCurrent(nullptr);
}

BENCHMARK(BM_GameFrame)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
