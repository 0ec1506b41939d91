#pragma once
// The sound-effects switch of the settings screen. Its on/off value is a static flag read by the
// sound-effect player; the value is kept under "SOUNDS" (0 = on, anything else = off). Turning it
// off also silences the sources under soundsParent directly, and the button's colour fades between
// offColor and onColor.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

namespace Brackwater {

class SoundsButton : public engine::ComponentOf<SoundsButton>
{
public:
    static constexpr float kSwitchSeconds = 0.3f; // the colour fade

    // Sound effects on. Keeps its value across scene loads; each new switch sets it again from the
    // store.
    static inline bool state = true;
    static bool IsSoundOn() { return state; }

    // Its children carry the audio sources this switch mutes.
    engine::Ref<engine::Transform> soundsParent;
    engine::Ref<engine::Image> image;
    engine::SpritePtr soundOnSprite;
    engine::SpritePtr soundOffSprite;
    glm::vec4 onColor{1.0f};
    glm::vec4 offColor{1.0f};

    void SwitchSoundState();
    void TurnSoundOn();
    void TurnSoundOff();
    void SaveState();
    // Volume of every source under soundsParent: 1 or 0.
    void SetSounds(int volume);

    void Awake() override;
    void VisitRefs(engine::RefVisitor& v) override
    {
        v(soundsParent);
        v(image);
    }

private:
    engine::Routine SwitchRoutine();
    void ShowSprite(const engine::SpritePtr& sprite);
};

} // namespace Brackwater
