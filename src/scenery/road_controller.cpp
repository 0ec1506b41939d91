/*
 * Moves the piece against its own forward axis on each physics step and wraps it on world z.
 */
#include "scenery/road_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "scenery/env_settings.h"

using namespace engine;

void RoadController::FixedUpdate()
{
    EnvSettings* settings = EnvSettings::instance.get();
    if (!settings) {
        // A road without settings stands still rather than guess a speed.
        if (!warnedNoSettings_) {
            Log::Warning(engine::LogChannel::Scenery,
                         "RoadController on '" + name() +
                             "': no EnvSettings in the scene, the road stands still");
            warnedNoSettings_ = true;
        }
        return;
    }
    float v = settings->freeze ? 0.0f : settings->speed;
    Transform& t = transform();
    t.SetPosition(t.position() - t.forward() * (Time::fixedDeltaTime() * v));
    glm::vec3 p = t.position();
    // With posZ 16, a piece at -16.1 lands on 15.9. Adding the full strip length instead of
    // setting a fixed z keeps the overshoot, so gaps do not build up.
    if (p.z <= -posZ) {
        p.z += 2.0f * posZ;
        t.SetPosition(p);
    }
}
