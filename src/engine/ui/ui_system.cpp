/*
 * Connects the pointer, UiLayout and the frame's draw list. Route rebuilds the layout, finds the
 * selectable under the pointer and sends it down, drag, up and click calls; Draw rebuilds, tints
 * and fills the list. The press is carried between frames in pressTarget_ and lastPosition_.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button_directory.h"

namespace engine {

UiSystem::UiSystem()
{
    current_ = this;
    ScriptedInputBackend::SetButtonLocator([](const std::string& name) -> std::optional<glm::vec2> {
        Scene* scene = Scene::Current();
        return scene ? LocateButton(*scene, name) : std::nullopt;
    });
}

UiSystem::~UiSystem()
{
    // A newer system may have taken over; its pointer and locator must then stay.
    if (current_ == this) {
        current_ = nullptr;
        ScriptedInputBackend::SetButtonLocator(nullptr);
    }
}

void UiSystem::OnFrameStart(Scene& scene) { Route(scene); }

void UiSystem::OnRender(Scene& scene)
{
    DrawList2D& list = DrawList2D::Frame();
    if (!drawEnabled_) {
        list.Clear();
        return;
    }
    Draw(scene, list);
}

void UiSystem::OnSceneCleared(Scene&)
{
    layout_.Clear();
    pressTarget_ = nullptr;
    pointerInside_ = overUi_ = overInteractable_ = pressBeganOverUi_ = false;
    DrawList2D::Frame().Clear();
}

void UiSystem::Route(Scene& scene)
{
    const PointerState& pointer = Input::pointer();
    const glm::vec2 pos = pointer.position;
    layout_.Build(scene);
    Selectable* handler = nullptr;
    auto probe = [&] {
        const UiGraphicEntry* hit = layout_.Raycast(pos);
        handler = hit ? UiLayout::HandlerFor(*hit->graphic) : nullptr;
        overUi_ = hit != nullptr;
        overInteractable_ = handler && handler->IsClickable();
    };
    probe();

    bool handlersRan = false;
    if (pointer.pressed) {
        pressBeganOverUi_ = overUi_;
        // A press on a widget that can't be clicked leaves no target, so its release does nothing,
        // though pressBeganOverUi_ is still set.
        pressTarget_ = overInteractable_ ? handler : nullptr;
        if (Selectable* target = pressTarget_.get()) {
            target->OnPointerDown(pos);
            handlersRan = true;
        }
    } else if (pointer.held && pos != lastPosition_) {
        // Drags go to the widget that was pressed, even when the pointer has left it; a still
        // pointer sends none.
        if (Selectable* target = pressTarget_.get()) {
            target->OnDrag(pos);
            handlersRan = true;
        }
    }
    if (pointer.released) {
        // A press handler may have switched screens: look again before deciding on a click.
        if (handlersRan) {
            layout_.Build(scene);
            probe();
        }
        Selectable* target = pressTarget_.get();
        // Cleared before the callbacks, so code they run already sees no press in progress.
        pressTarget_ = nullptr;
        pressBeganOverUi_ = false;
        if (target) {
            target->OnPointerUp(pos);
            // Asked again because OnPointerUp may have changed whether the target is clickable.
            if (handler == target && target->IsClickable()) target->OnPointerClick();
        }
    }
    pointerInside_ = pressTarget_ && handler == pressTarget_.get();
    lastPosition_ = pos;
}

void UiSystem::ApplyStateTints()
{
    Selectable* held = pointerInside_ ? pressTarget_.get() : nullptr;
    for (const UiSelectableEntry& e : layout_.selectables()) {
        Selectable* s = e.selectable;
        Graphic* g = s->ResolvedTargetGraphic();
        if (!g) continue;
        // Disabled goes first, so a widget disabled while held shows as disabled, not pressed.
        if (!e.interactable)
            g->SetStateTint(s->colors.disabledColor);
        else if (s == held)
            g->SetStateTint(s->colors.pressedColor);
        else
            g->SetStateTint(s->colors.normalColor);
    }
}

void UiSystem::Draw(Scene& scene, DrawList2D& list)
{
    // Rebuilt because widgets may have changed since Route. Build also resets the tints, so it has
    // to come before ApplyStateTints, and the fills after both.
    layout_.Build(scene);
    ApplyStateTints();
    list.Clear();
    for (const UiGraphicEntry& e : layout_.graphics())
        if (e.placement.alpha > 0.0f) e.graphic->Fill(list, e.placement);
}

} // namespace engine
