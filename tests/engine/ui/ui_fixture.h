#pragma once
// A live runtime with an interface, a window of a chosen size and a pointer the test moves frame by
// frame, plus builders for the usual widgets.
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/runtime_fixture.h"
#include "engine/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

using enginetest::QueuedInput;

// The interface in the program's own runtime: the pointer reaches it through the input system, as
// in play, with the advert overlay and the renderer behind it.
struct UiFixture : enginetest::RuntimeFixture
{
    QueuedInput* pointer = nullptr; // null when the test brought its own input back end

    static engine::RuntimeSettings Settings(std::unique_ptr<engine::InputBackend> backend)
    {
        engine::RuntimeSettings settings;
        settings.input = backend ? std::move(backend) : std::make_unique<QueuedInput>();
        return settings;
    }

    explicit UiFixture(int width = 1080, int height = 1920,
                       std::unique_ptr<engine::InputBackend> backend = nullptr)
        : RuntimeFixture(Settings(std::move(backend)))
    {
        engine::Screen::SetSize(width, height);
        engine::Input::Reset();
        Start();
        pointer = dynamic_cast<QueuedInput*>(runtime.inputBackend());
    }
    ~UiFixture()
    {
        scene.Clear();
        engine::Input::Reset();
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    engine::UiSystem& ui() { return runtime.ui(); }

    void Press(glm::vec2 p)
    {
        pointer->next.push_back([p] { engine::Input::PointerDown(p); });
        Frames(1);
    }
    void Move(glm::vec2 p)
    {
        pointer->next.push_back([p] { engine::Input::PointerMove(p); });
        Frames(1);
    }
    void Release()
    {
        pointer->next.push_back([] { engine::Input::PointerUp(); });
        Frames(1);
    }
    void Tap(glm::vec2 p)
    {
        Press(p);
        Release();
    }

    engine::GameObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0)
    {
        auto& go = scene.CreateGameObject(name);
        go.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    // A widget of `size` reference units whose centre sits `pos` from its parent's centre.
    engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                                 glm::vec2 size)
    {
        auto& go = scene.CreateGameObject(name, &parent.transform());
        auto& rt = go.AddComponent<engine::RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return go;
    }
    engine::GameObject& MakePanel(engine::GameObject& parent, const std::string& name)
    {
        auto& go = scene.CreateGameObject(name, &parent.transform());
        go.AddComponent<engine::RectTransform>().Stretch();
        go.AddComponent<engine::CanvasGroup>();
        return go;
    }
    // An image with a button that counts its clicks in `clicks`.
    engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                               glm::vec2 size, int& clicks)
    {
        auto& go = MakeRect(parent, name, pos, size);
        go.AddComponent<engine::Image>();
        auto& b = go.AddComponent<engine::Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

} // namespace uitest
