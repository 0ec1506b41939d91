/*
 * Resizes a character by a fixed step, not a factor: a scale of 2 increased by 0.5 becomes 2.5.
 */
#include "scenery/brack_character.h"

#include "engine/core/transform.h"

namespace Brackwater {

void BrackCharacter::IncreaseSize(float sizeIncreaseValue)
{
    transform().SetLocalScale(transform().localScale() + glm::vec3(sizeIncreaseValue));
}

void BrackCharacter::DecreaseSize(float sizeIncreaseValue)
{
    transform().SetLocalScale(transform().localScale() - glm::vec3(sizeIncreaseValue));
}

} // namespace Brackwater
