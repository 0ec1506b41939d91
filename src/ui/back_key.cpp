/*
 * Runs three states from Update: normal, paused, then releasing until the pointer is up. Pause
 * saves the time scale, stops time and captures input; Resume restores time at once but leaves the
 * capture to the releasing branch. In the normal state Esc tries PressClose first and considers a
 * pause only if nothing was pressed.
 */
#include "ui/back_key.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button_directory.h"
#include "engine/ui/canvas_group.h"
#include "ui/ui_manager.h"

using engine::Input;
using engine::Key;

void BackKey::VisitRefs(engine::RefVisitor& visitor) { visitor(pausePanel); }

void BackKey::Update()
{
    if (releasing_) {
        const engine::PointerState& p = Input::pointer();
        // The frame that reports the release still belongs to the resuming touch, so the capture
        // ends on a later frame.
        if (p.held || p.released) return;
        releasing_ = false;
        Input::SetCaptured(false);
        return;
    }
    if (paused_) {
        // The input is ours while paused: read it past the capture.
        if (Input::KeyDownThisFrame(Key::Escape) || Input::pointer().pressed) Resume();
        return;
    }
    if (!Input::GetKeyDown(Key::Escape)) return;
    if (PressClose()) return;
    if (Brackwater::UIManager::IsGame()) Pause();
}

bool BackKey::PressClose()
{
    engine::Scene* scene = gameObject().scene();
    if (!scene) return false;
    for (const char* name : kCloseButtons) {
        if (!engine::LocateButton(*scene, name)) continue;
        for (const engine::ButtonListing& listing : engine::ListButtons(*scene))
            if (engine::Button* button = listing.button.get())
                if (listing.clickable && button->gameObject().name == name && button->Press()) return true;
    }
    return false;
}

void BackKey::Pause()
{
    // Pausing again while paused would save a time scale of 0, and Resume would then leave time
    // stopped.
    if (paused_ || releasing_) return;
    paused_ = true;
    timeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    Input::SetCaptured(true);
    ShowPanel(true);
}

void BackKey::Resume()
{
    if (!paused_) return;
    paused_ = false;
    engine::Time::SetTimeScale(timeScale_);
    ShowPanel(false);
    releasing_ = true;
}

void BackKey::OnDestroy()
{
    // A scene reload must not leave the game frozen or deaf.
    if (paused_) engine::Time::SetTimeScale(timeScale_);
    // The capture outlasts the pause, so it is dropped in either state.
    if (paused_ || releasing_) Input::SetCaptured(false);
    paused_ = releasing_ = false;
}

void BackKey::ShowPanel(bool shown)
{
    engine::CanvasGroup* group = pausePanel.get();
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
    group->interactable = false;
}
