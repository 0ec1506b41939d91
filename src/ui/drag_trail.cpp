/*
 * Runs the dots as a ring: `next_` picks the slot and `ages_` times it, with a negative age for a
 * free one. LateUpdate first ages the live dots, then, while the hand's scale reads as pressed,
 * walks `last_` towards the fingertip and drops dots on the way. An absent or inactive hand clears
 * the stroke through HideAll.
 */
#include "ui/drag_trail.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

#include <algorithm>

void DragTrail::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(hand);
    for (auto& dot : dots) visitor(dot);
}

int DragTrail::shownDots() const
{
    int shown = 0;
    for (const auto& dot : dots)
        if (dot && dot->gameObject().activeSelf()) ++shown;
    return shown;
}

void DragTrail::HideAll()
{
    for (size_t i = 0; i < dots.size(); ++i) {
        if (dots[i] && dots[i]->gameObject().activeSelf()) dots[i]->gameObject().SetActive(false);
        ages_[i] = -1.0f;
    }
    last_.reset();
}

void DragTrail::Drop(glm::vec2 at)
{
    if (dots.empty()) return;
    const size_t i = next_;
    next_ = (next_ + 1) % dots.size();
    engine::Image* dot = dots[i].get();
    if (!dot) return;
    ages_[i] = 0.0f;
    // A reused dot still wears its faded look from before.
    dot->color.a = alpha;
    engine::Transform& t = dot->transform();
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    t.SetLocalPosition({at.x, at.y, t.localPosition().z});
    if (!dot->gameObject().activeSelf()) dot->gameObject().SetActive(true);
}

void DragTrail::LateUpdate()
{
    // Must come before HideAll and Drop, which index `ages_` by a dot's position in `dots`.
    if (ages_.size() != dots.size()) ages_.assign(dots.size(), -1.0f);
    const engine::Transform* finger = hand.get();
    if (!finger || !finger->gameObject().activeInHierarchy()) {
        HideAll();
        return;
    }

    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Image* dot = dots[i].get();
        if (!dot || ages_[i] < 0.0f) continue;
        ages_[i] += dt;
        const float left = 1.0f - ages_[i] / lifetime;
        if (left <= 0.0f) {
            ages_[i] = -1.0f;
            dot->gameObject().SetActive(false);
            continue;
        }
        // Fades out and thins towards the tail, so the stroke points the way the finger went.
        dot->color.a = alpha * left;
        // At half its lifetime a dot has scale 0.55 + 0.45 * 0.5 = 0.775.
        const float size = 0.55f + 0.45f * left;
        dot->transform().SetLocalScale({size, size, 1.0f});
    }

    if (finger->localScale().x >= pressedBelow) {
        // Forgetting the last point starts the next press as a new stroke instead of joining it to
        // this one.
        last_.reset();
        return;
    }
    const glm::vec3 world = finger->TransformPoint({fingertip.x, fingertip.y, 0.0f});
    const glm::vec2 tip{transform().InverseTransformPoint(world)};
    if (!last_) {
        Drop(tip);
        last_ = tip;
        return;
    }
    // Evenly spaced along the path however far the finger went this frame.
    float gap = glm::length(tip - *last_);
    // With spacing 26, a 60-unit move drops dots at 26 and 52; the remaining 8 count towards the
    // next frame.
    while (gap >= spacing) {
        *last_ += (tip - *last_) * (spacing / gap);
        Drop(*last_);
        gap = glm::length(tip - *last_);
    }
}
