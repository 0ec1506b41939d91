/*
 * Copies the target's position each frame; without a target the dome stays put.
 */
#include "scenery/sky.h"

void Sky::Update()
{
    if (target) transform().SetPosition(target->position());
}
