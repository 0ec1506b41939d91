#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

GameObject& Rect(Scene& scene, Transform& parent, const std::string& name, glm::vec2 pos, glm::vec2 size)
{
    auto& go = scene.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return go;
}

// 200 widgets, like a full interface: five screen panels in canvas groups, each with eight rows of a
// button (image, button, caption) with an icon and a value text beside it. The first `shown` panels
// are visible, the others hidden the way the game hides screens.
void BuildInterface(Scene& scene, int shown)
{
    auto& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    for (int p = 0; p < 5; ++p) {
        auto& panel = scene.CreateGameObject("Panel " + std::to_string(p), &canvas.transform());
        panel.AddComponent<RectTransform>().Stretch();
        auto& group = panel.AddComponent<CanvasGroup>();
        if (p >= shown) group.alpha = 0.0f, group.interactable = false, group.blocksRaycasts = false;
        for (int r = 0; r < 8; ++r) {
            float y = 700.0f - 200.0f * static_cast<float>(r);
            auto& button = Rect(scene, panel.transform(), "Button", {-200, y}, {400, 150});
            auto& image = button.AddComponent<Image>();
            image.cornerRadius = 24.0f;
            button.AddComponent<Button>().onClick.AddListener([] {});
            auto& caption = Rect(scene, button.transform(), "Caption", {0, 0}, {380, 130});
            auto& text = caption.AddComponent<Text>();
            text.text = "Niveau " + std::to_string(r + 1);
            text.fontSize = 56.0f;
            text.alignment = TextAnchor::MiddleCenter;
            Rect(scene, panel.transform(), "Icon", {150, y}, {120, 120}).AddComponent<Image>();
            auto& value = Rect(scene, panel.transform(), "Value", {350, y}, {250, 120}).AddComponent<Text>();
            value.text = "+" + std::to_string(120 * (r + 1));
            value.fontSize = 48.0f;
            value.alignment = TextAnchor::MiddleRight;
            value.bestFit = r % 2 == 0;
        }
    }
}

} // namespace

// One frame of the interface: layout, pointer routing of a held finger and the draw-list fill.
// Argument: how many of the five panels are shown (1 as in play, 5 draws all 200 widgets).
static void BM_UiLayout(benchmark::State& state)
{
    Log::SetQuiet(true);
    Time::Reset();
    Screen::SetSize(1080, 1920);
    Font::Default(); // the atlas is built once per process, not per frame
    Scene scene;
    Scene::SetCurrent(&scene);
    UiSystem ui;
    BuildInterface(scene, static_cast<int>(state.range(0)));
    Input::Reset();
    Input::PointerDown({340, 1660});
    size_t quads = 0;
    for (auto _ : state) {
        ui.Route(scene);
        ui.Draw(scene, DrawList2D::Frame());
        quads = DrawList2D::Frame().items.size();
        benchmark::DoNotOptimize(quads);
    }
    size_t widgets = scene.FindObjectsOfType<Graphic>().size() + scene.FindObjectsOfType<Selectable>().size();
    state.counters["widgets"] = static_cast<double>(widgets);
    state.counters["drawItems"] = static_cast<double>(quads);
    Input::Reset();
    scene.Clear();
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_UiLayout)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
