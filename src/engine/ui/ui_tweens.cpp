/*
 * Builds each tween from a getter and a setter on one widget field; both hold a Ref and test it on
 * each call, so once the widget is gone they read zero and write nothing.
 */
#include "engine/ui/ui_tweens.h"

namespace engine {

Tween TweenFade(Graphic& graphic, float alpha, float seconds)
{
    Ref<Graphic> g(graphic);
    return TweenTo<float>(
        &graphic, [g] { return g ? g->color.a : 0.0f; },
        [g](const float& a) {
            // Writes alpha alone, so red, green and blue can change meanwhile.
            if (g) g->color.a = a;
        },
        alpha, seconds);
}

Tween TweenColor(Graphic& graphic, glm::vec4 color, float seconds)
{
    Ref<Graphic> g(graphic);
    return TweenTo<glm::vec4>(
        &graphic, [g] { return g ? g->color : glm::vec4(0.0f); },
        [g](const glm::vec4& c) {
            // Alpha is written too, so a TweenFade running on the same graphic competes for it.
            if (g) g->color = c;
        },
        color, seconds);
}

Tween TweenFade(CanvasGroup& group, float alpha, float seconds)
{
    Ref<CanvasGroup> g(group);
    return TweenTo<float>(
        &group, [g] { return g ? g->alpha : 0.0f; },
        [g](const float& a) {
            if (g) g->alpha = a;
        },
        alpha, seconds);
}

Tween TweenFillAmount(Image& image, float fillAmount, float seconds)
{
    Ref<Image> g(image);
    return TweenTo<float>(
        &image, [g] { return g ? g->fillAmount : 0.0f; },
        [g](const float& f) {
            if (g) g->fillAmount = f;
        },
        fillAmount, seconds);
}

} // namespace engine
