/*
 * Moves the arrow each frame and adds up its steps; at the default speed 12 and range 12 it lasts
 * about one second.
 */
#include "crowd/arrow.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

void Arrow::Update()
{
    if (gameObject().destroyPending()) return;
    float step = speed * engine::Time::deltaTime();
    transform().SetPosition(transform().position() + transform().forward() * step);
    travelled += step;
    if (travelled >= range) engine::Destroy(&gameObject());
}
