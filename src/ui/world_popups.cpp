/*
 * Turns two static events, a gate passed and a soldier recruited, into floating numbers. Count
 * finds or creates the pop of a source and adds to its total; LateUpdate ages the pops, places
 * them through the camera and destroys those that have run out. A pop keeps its world point by
 * value and its source only as a handle to match against, so it stays put when the source moves or
 * goes away.
 */
#include "ui/world_popups.h"

#include "crowd/amount_effector.h"
#include "crowd/soldier.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/ui_manager.h"

#include <algorithm>

namespace {

constexpr float kCaptionOutline = 0.07f; // the rim of the interface's light captions

// "+3", or "–2" with a dash that reads as a minus.
std::string Signed(int n) { return n >= 0 ? "+" + std::to_string(n) : "\u2013" + std::to_string(-n); }

} // namespace

void WorldPopups::Awake()
{
    gateSubscription_ = AmountEffector::onPassed.Subscribe([this](AmountEffector& gate, int change) {
        Count(&gate, gate.transform().position() + kGateLift, change, kGateFontSize);
    });
    // Each recruit is its own source, so two joining together give two "+1" pops, not one "+2".
    recruitSubscription_ = Soldier::onRecruited.Subscribe([this](Soldier& recruit) {
        Count(&recruit, recruit.transform().position() + kRecruitLift, 1, kRecruitFontSize);
    });
}

void WorldPopups::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(camera);
    for (Pop& p : pops_) {
        visitor(p.object);
        visitor(p.text);
    }
}

void WorldPopups::Count(const engine::Object* source, glm::vec3 world, int change, float fontSize)
{
    // A zero change never opens a pop, but a running total may return to zero: +3 and then -3
    // shows "+0" in the gain colour.
    if (change == 0 || !source) return;
    // A fading pop is not added to: a change 0.7 s after the last one opens a second pop while the
    // first fades out.
    auto it = std::find_if(pops_.begin(), pops_.end(), [source](const Pop& p) {
        return p.source == source->handle() && p.since < kHoldSeconds;
    });
    if (it == pops_.end()) {
        engine::Scene* scene = gameObject().scene();
        if (!scene) return;
        Pop pop;
        pop.source = source->handle();
        pop.world = world;
        pop.fontSize = fontSize;
        engine::GameObject& go = scene->CreateGameObject("Pop", &transform());
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.sizeDelta = {fontSize * 4.0f, fontSize * 1.4f};
        auto& text = go.AddComponent<engine::Text>();
        text.fontSize = fontSize;
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.outline = kCaptionOutline;
        text.raycastTarget = false;
        pop.object = &go;
        pop.text = &text;
        pops_.push_back(pop);
        it = std::prev(pops_.end());
    }
    it->total += change;
    it->since = 0.0f;
    if (engine::Text* text = it->text.get()) {
        text->text = Signed(it->total);
        text->color = it->total >= 0 ? kGainColor : kLossColor;
    }
    // Each new count grows the number in again.
    it->age = std::min(it->age, kGrowSeconds * 0.5f);
    Place(*it);
}

void WorldPopups::Place(Pop& pop)
{
    engine::GameObject* object = pop.object.get();
    engine::Text* text = pop.text.get();
    const engine::Camera* view = camera ? camera.get() : engine::Camera::main();
    if (!object || !text || !view) return;
    glm::vec3 pixel = view->WorldToScreenPoint(pop.world);
    // Only the depth and the game state are tested, so a point off to the side is still placed,
    // beyond the edge. A hidden pop keeps ageing and can run out unseen.
    const bool inView = pixel.z > view->nearClipPlane && Brackwater::UIManager::IsGame();
    if (object->activeSelf() != inView) object->SetActive(inView);
    if (!inView) return;
    // Reference units to pixels: the canvas's scale on this widget.
    const float scale = transform().lossyScale().y;
    const float life = kHoldSeconds + kFadeSeconds;
    // A recount pulls age back to at most 0.075 s, so the number drops to at most 60 * 0.075 / 1.0
    // = 4.5 units of rise. Age can then outlast life slightly, hence the cap.
    pixel.y += kRisePixels * scale * std::min(1.0f, pop.age / life);
    object->transform().SetPosition({pixel.x, pixel.y, transform().position().z});
    const float grow = std::min(1.0f, pop.age / kGrowSeconds);
    // Overshoots before settling: 0.6 at grow 0, 1.05 at 0.5, about 1.09 at 0.7 and 1.0 at 1. A
    // recount restarts at 0.5 or earlier, which makes the number pulse.
    object->transform().SetLocalScale(glm::vec3(0.6f + 0.4f * grow + 0.25f * grow * (1.0f - grow) * 4.0f));
    text->color.a =
        pop.since < kHoldSeconds ? 1.0f : std::max(0.0f, 1.0f - (pop.since - kHoldSeconds) / kFadeSeconds);
}

void WorldPopups::LateUpdate()
{
    const float dt = engine::Time::deltaTime();
    for (Pop& pop : pops_) {
        pop.age += dt;
        pop.since += dt;
        Place(pop);
    }
    // Faded out, or its object went with a scene change.
    auto done = [](const Pop& p) { return !p.object || p.since >= kHoldSeconds + kFadeSeconds; };
    // Destroy first, since erasing the pop drops the reference to its object. The second pass
    // picks the same pops whether or not the object is already gone.
    for (Pop& pop : pops_)
        if (done(pop) && pop.object) engine::Destroy(pop.object.get());
    pops_.erase(std::remove_if(pops_.begin(), pops_.end(), done), pops_.end());
}

std::vector<const engine::Text*> WorldPopups::Shown() const
{
    std::vector<const engine::Text*> out;
    for (const Pop& p : pops_)
        if (p.object && p.object->activeInHierarchy() && p.text) out.push_back(p.text.get());
    return out;
}
