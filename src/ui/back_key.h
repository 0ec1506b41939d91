#pragma once
// Esc, the desktop's back button. It closes what is open on top, as that panel's own close button
// does: the key room's popup, the review prompt, the shop, the settings. During play it pauses the
// game (and Esc or a tap resumes it); on the menu and the level's end screens it does nothing.
//
// The pause stops game time and takes the input, as an advert does, so nothing is dug or pressed
// underneath; the touch that resumes is kept from the game until it is lifted.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <array>

namespace engine {
class CanvasGroup;
}

class BackKey : public engine::ComponentOf<BackKey>
{
public:
    // The close buttons Esc presses, the first clickable one, topmost panel first.
    static constexpr std::array<const char*, 4> kCloseButtons{"Close", "CloseReview", "CloseShop",
                                                              "CloseSettings"};

    engine::Ref<engine::CanvasGroup> pausePanel;

    void Update() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();

private:
    // Presses the first clickable close button; false when none is up.
    bool PressClose();
    void ShowPanel(bool shown);

    bool paused_ = false;
    bool releasing_ = false; // resumed, waiting for the touch that resumed to be lifted
    float timeScale_ = 1.0f; // the time scale before the pause
};
