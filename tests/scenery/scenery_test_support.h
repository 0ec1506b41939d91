#pragma once
// Shared helpers of the scenery tests: a scene whose input the test sets frame by frame.
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/test_support.h"

#include <functional>
#include <memory>
#include <vector>

namespace scenerytest {

using enginetest::QueuedInput;

struct InputFixture : enginetest::SceneFixture
{
    QueuedInput* queued;
    engine::InputSystem input;

    InputFixture() : queued(new QueuedInput), input(std::unique_ptr<engine::InputBackend>(queued))
    {
        engine::Input::Reset();
        scene.AddSystem(&input);
    }
    ~InputFixture()
    {
        scene.Clear();
        engine::Input::Reset();
    }
    // One frame in which `action` reaches the input first.
    void FrameWith(std::function<void()> action)
    {
        queued->next.push_back(std::move(action));
        Frames(1);
    }
    void Press(glm::vec2 p)
    {
        FrameWith([p] { engine::Input::PointerDown(p); });
    }
    void Move(glm::vec2 p)
    {
        FrameWith([p] { engine::Input::PointerMove(p); });
    }
    void Release()
    {
        FrameWith([] { engine::Input::PointerUp(); });
    }
    void Key(engine::Key key)
    {
        FrameWith([key] {
            engine::Input::KeyDown(key);
            engine::Input::KeyUp(key);
        });
    }
};

} // namespace scenerytest
