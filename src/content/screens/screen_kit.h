#pragma once
// Small helpers the screen builders share: rectangles, boards, captions and buttons in the
// interface palette, and the bundle of scene parts a screen wires its buttons to.
#include "content/art_library.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <functional>
#include <string>

class AdManager;
class CoinItem;
class CoinItemEffect;
class SoundsManager;
namespace Brackwater {
class UIManager;
class UIAnimator;
class ShopManager;
} // namespace Brackwater
namespace Lootwick {
class GameController;
}

// What the screens reach while they are built: the canvas, the screen manager and its partners.
struct ScreenContext
{
    engine::Scene& scene;
    engine::Transform& canvas;
    Brackwater::UIManager& ui;
    Brackwater::UIAnimator& animator;
    AdManager& ads;
    SoundsManager& sounds;
    engine::Transform& soundSources; // the sources the sound switch mutes
};

namespace ScreenKit {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.22f, 0.16f, 0.10f, 1.0f}; // captions on the cream boards
inline constexpr glm::vec4 kGold{1.0f, 0.83f, 0.25f, 1.0f};
inline constexpr glm::vec4 kShade{0.05f, 0.04f, 0.08f, 0.55f}; // the dusk over the world behind a panel

// A widget rectangle anchored at `anchor` of its parent, its pivot `position` from there.
engine::GameObject& Rect(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A full-screen panel with a canvas group, hidden until the screen manager shows it.
engine::CanvasGroup& Screen(engine::Scene& scene, const std::string& name, engine::Transform& parent);
// A Screen on the canvas whose first child is a Shade of kShade: a panel over a darkened world.
engine::CanvasGroup& ShadedScreen(ScreenContext& c, const std::string& name);
engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, engine::SpritePtr sprite,
                       glm::vec4 color = kWhite);
engine::Image& IconImage(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                         glm::vec2 anchor, glm::vec2 position, float size, ::Icon icon);
// A full-screen tint over what lies behind a panel, taking the touches so nothing under it is hit.
engine::Image& Shade(engine::Scene& scene, engine::Transform& parent, glm::vec4 color);
// The coin a burst clones, under `templates` (an inactive holder of the screen's templates).
CoinItem& CoinTemplate(engine::Scene& scene, engine::Transform& templates);
// The coin burst a screen clones when it pays out: a coin and the spawner that flies copies of it
// into `counter`, both under `templates`.
CoinItemEffect& CoinBurstTemplate(engine::Scene& scene, engine::Transform& templates, engine::Image& counter);
// The hand that shows the drag (animated, as on the menu) with the dotted stroke its fingertip draws
// under it, both at `position`; `size` is the hand's.
engine::Image& DragHintHand(engine::Scene& scene, engine::Transform& parent, glm::vec2 anchor,
                            glm::vec2 position, float size);
engine::Image& Board(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size, PanelStyle style);
// Rim width of light captions, a fraction of their font size.
inline constexpr float kCaptionOutline = 0.07f;

// A caption: centred, best fit; light colours get a dark rim (engine::Text::outline).
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& text,
                    float fontSize, glm::vec4 color = kWhite);
// A button whose object is `name` (the handler it calls) with a face of `style`; `caption` may be
// empty (an icon-only button). The caption's Text is the button's child "Text".
engine::Button& FaceButton(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, ButtonStyle style,
                           const std::string& caption, float fontSize = 56.0f);
// The caption made by FaceButton, or null.
engine::Text* CaptionOf(engine::Button& button);

// Adds a call on `target` to the button's click list.
template <class T> void OnClick(engine::Button& button, T& target, std::function<void(T&)> call)
{
    button.onClick.AddListener<T>(target, std::move(call));
}

// The localized text of a word id.
std::string Word(std::string_view wordId);

} // namespace ScreenKit
