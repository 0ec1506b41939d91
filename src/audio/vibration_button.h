#pragma once
// The haptics switch of the settings screen. Its on/off value is a static flag, so every haptic
// wrapper reads it without a reference to the button; the value is kept in the preference store
// under "VIBRATIONKEY" (0 = on, anything else = off).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

namespace Brackwater {

class VibrationButton : public engine::ComponentOf<VibrationButton>
{
public:
    // Haptics on. Keeps its value across scene loads; each new switch sets it again from the store.
    static inline bool state = true;
    static bool IsVibrationOn() { return state; }

    engine::Ref<engine::Transform> vibrationParent;
    engine::Ref<engine::Image> image;
    engine::SpritePtr vibrationOnSprite;
    engine::SpritePtr vibrationOffSprite;
    // Carried like the sound switch's; the picture alone shows this switch's state.
    glm::vec4 onColor{1.0f};
    glm::vec4 offColor{1.0f};

    void SwitchVibrationState();
    void TurnVibrationOn();
    void TurnVibrationOff();
    void SaveState();

    void Awake() override;
    void VisitRefs(engine::RefVisitor& v) override
    {
        v(vibrationParent);
        v(image);
    }

private:
    engine::Routine SwitchRoutine();
    void ShowSprite(const engine::SpritePtr& sprite);
};

} // namespace Brackwater
