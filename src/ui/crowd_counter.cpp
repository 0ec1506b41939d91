#include "ui/crowd_counter.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "ui/ui_manager.h"

void CrowdCounter::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(pill);
    visitor(countText);
    visitor(camera);
    visitor(soldiersParent_);
}

bool CrowdCounter::Anchor(int& count, glm::vec3& pixel)
{
    if (!soldiersParent_)
        if (engine::GameObject* crowd = engine::FindGameObject("Soldiers Parent"))
            soldiersParent_ = &crowd->transform();
    const engine::Transform* crowd = soldiersParent_.get();
    count = crowd ? crowd->childCount() : 0;
    if (count == 0) return false;
    // Over the front soldier, at the crowd's middle across, so the pill does not jump from side to
    // side as another soldier takes the lead.
    glm::vec3 front = crowd->GetChild(0)->position();
    float sumX = 0.0f;
    for (const engine::Transform* soldier : crowd->children()) {
        const glm::vec3 p = soldier->position();
        if (p.z > front.z) front = p;
        sumX += p.x;
    }
    front.x = sumX / static_cast<float>(count);
    const engine::Camera* view = camera ? camera.get() : engine::Camera::main();
    if (!view) return false;
    pixel = view->WorldToScreenPoint(front + glm::vec3(0.0f, lift, 0.0f));
    // A point behind the camera projects mirrored onto the screen.
    return pixel.z > view->nearClipPlane;
}

void CrowdCounter::LateUpdate()
{
    int count = 0;
    glm::vec3 pixel{0.0f};
    const bool shown = Brackwater::UIManager::IsGame() && Anchor(count, pixel);
    SetShown(shown);
    if (!shown) return;
    // Widget world positions are window pixels; the depth of the canvas stays as it is.
    transform().SetPosition({pixel.x, pixel.y, transform().position().z});
    if (count == shown_) return;
    const bool first = shown_ < 0;
    shown_ = count;
    if (engine::Text* text = countText.get()) text->text = std::to_string(count);
    if (first || !pill) return;
    engine::Transform& t = pill->transform();
    engine::KillTweens(t);
    t.SetLocalScale(glm::vec3(kPopScale));
    engine::TweenScale(t, 1.0f, kPopSeconds);
}

void CrowdCounter::SetShown(bool shown)
{
    if (engine::GameObject* object = pill.get())
        if (object->activeSelf() != shown) object->SetActive(shown);
}
