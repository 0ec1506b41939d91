/*
 * On trigger contact, looks for a collectable on the touched object and passes it the character
 * found on this one.
 */
#include "scenery/brack_character_detection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "scenery/brack_character.h"
#include "scenery/i_collectable.h"

using namespace engine;

namespace Brackwater {

void BrackCharacterDetection::OnTriggerEnter(Collider& other)
{
    auto* collectable = other.gameObject().GetComponent<ICollectable>();
    if (!collectable) return;
    auto* character = GetComponent<BrackCharacter>();
    // Reached only when a collectable was touched, so the warning marks the first missed pickup
    // and the flag keeps later ones quiet.
    if (!character) {
        if (!warnedNoCharacter_)
            Log::Warning(engine::LogChannel::Scenery,
                         "BrackCharacterDetection on '" + name() +
                             "': no BrackCharacter on the object, nothing is collected");
        warnedNoCharacter_ = true;
        return;
    }
    collectable->Collect(*character);
}

} // namespace Brackwater
