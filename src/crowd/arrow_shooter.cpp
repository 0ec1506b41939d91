/*
 * Runs the trap's firing loop: Start launches one routine that waits out the first delay, then
 * alternates a shot with a pause. Each shot clones the template at the muzzle and hands this
 * shooter's speed and range to the clone's Arrow, which does the flying.
 */
#include "crowd/arrow_shooter.h"

#include "crowd/arrow.h"
#include "crowd/contact_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <algorithm>

void ArrowShooter::Start()
{
    if (!arrowTemplate) {
        engine::Log::Warning(engine::LogChannel::Crowd, "arrow trap '" + gameObject().name +
                                                            "' has no arrow template: it shoots nothing");
        return;
    }
    StartRoutine(ShootForever());
}

void ArrowShooter::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(arrowTemplate);
    visitor(muzzle);
}

engine::Routine ArrowShooter::ShootForever()
{
    co_await engine::Wait(firstDelay);
    // A zero interval would shoot every frame; one arrow per frame at most is plenty.
    const float pause = std::max(interval, 0.0f);
    // The pause was fixed before the loop, so a later change to interval has no effect, while
    // arrowSpeed and range are read afresh for each shot.
    for (;;) {
        Shoot();
        if (pause > 0.0f)
            co_await engine::Wait(pause);
        else
            co_await engine::NextFrame();
    }
}

engine::GameObject* ArrowShooter::Shoot()
{
    engine::GameObject* source = arrowTemplate.get();
    if (!source) return nullptr;
    engine::Transform& from = muzzle ? *muzzle : transform();
    engine::GameObject& arrow = engine::Instantiate(*source, from.position(), from.rotation());
    arrow.tag = std::string(ContactTags::kArrow);
    Arrow* flight = arrow.GetComponent<Arrow>();
    // A template without an Arrow component still yields a flying arrow.
    if (!flight) flight = &arrow.AddComponent<Arrow>();
    flight->speed = arrowSpeed;
    flight->range = range;
    flight->travelled = 0.0f;
    ++shots;
    return &arrow;
}
