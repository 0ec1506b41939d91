#pragma once
// Colour and opacity tweens of widgets, on the engine's tweening package. Each tween's target is the
// widget component, so it dies with it and KillTweens(widget) stops it. Like every tween they start
// from the value at their first played frame, with the default ease (out-quad) unless SetEase says.
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

#include <glm/glm.hpp>

namespace engine {

// The alpha of an image's or a text's colour.
Tween TweenFade(Graphic& graphic, float alpha, float seconds);
Tween TweenColor(Graphic& graphic, glm::vec4 color, float seconds);
Tween TweenFade(CanvasGroup& group, float alpha, float seconds);
Tween TweenFillAmount(Image& image, float fillAmount, float seconds);

} // namespace engine
