/*
 * Creates the scene objects the screens are made of. Rect is the base: it places an object with a
 * fixed-size rectangle, and Picture, Label and FaceButton add an image, a text or a button to it,
 * while IconImage, Board and Shade refine Picture. Images and texts made this way let touches
 * through unless a helper turns that back on, so a button's icon or caption doesn't block its
 * face. The returned references point to components the scene's objects hold, and callers adjust
 * them further after the call.
 */
#include "content/screens/screen_kit.h"

#include "content/prop_animations.h"
#include "economy/coin_item.h"
#include "economy/coin_item_effect.h"
#include "engine/anim/animator.h"
#include "engine/services/localization_service.h"
#include "engine/services/services.h"
#include "ui/drag_trail.h"

namespace ScreenKit {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

GameObject& Rect(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size)
{
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<engine::RectTransform>();
    // Both anchors get the same point, so the rectangle doesn't stretch with its parent and
    // sizeDelta serves as its size.
    rect.SetAnchors(anchor, anchor);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return go;
}

engine::CanvasGroup& Screen(Scene& scene, const std::string& name, Transform& parent)
{
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.Stretch();
    auto& group = go.AddComponent<engine::CanvasGroup>();
    // Hidden through the group, with the object left active. Showing the panel takes all three
    // fields: raising alpha alone would give a visible panel that ignores presses.
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    return group;
}

engine::CanvasGroup& ShadedScreen(ScreenContext& c, const std::string& name)
{
    engine::CanvasGroup& panel = Screen(c.scene, name, c.canvas);
    Shade(c.scene, panel.transform(), kShade);
    return panel;
}

engine::Image& Picture(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, engine::SpritePtr sprite, glm::vec4 color)
{
    auto& image = Rect(scene, name, parent, anchor, position, size).AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    // Decoration by default. A caller whose image must stop touches, as Shade does, sets this back
    // to true after the call.
    image.raycastTarget = false;
    return image;
}

engine::Image& IconImage(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, float size, ::Icon icon)
{
    engine::Image& image =
        Picture(scene, name, parent, anchor, position, {size, size}, ArtLibrary::Shared().IconSprite(icon));
    image.preserveAspect = true;
    return image;
}

engine::Image& Shade(Scene& scene, Transform& parent, glm::vec4 color)
{
    // The zero size is only a placeholder, since Stretch replaces it with the parent's full area.
    engine::Image& shade =
        Picture(scene, "Shade", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr, color);
    shade.GetComponent<engine::RectTransform>()->Stretch();
    shade.raycastTarget = true;
    return shade;
}

CoinItem& CoinTemplate(Scene& scene, Transform& templates)
{
    GameObject& coin = Rect(scene, "Coin", templates, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    auto& coinImage = coin.AddComponent<engine::Image>();
    coinImage.sprite = ArtLibrary::Shared().IconSprite(::Icon::Coin);
    coinImage.raycastTarget = false;
    auto& coinItem = coin.AddComponent<CoinItem>();
    coinItem.mRect = coin.GetComponent<engine::RectTransform>();
    return coinItem;
}

CoinItemEffect& CoinBurstTemplate(Scene& scene, Transform& templates, engine::Image& counter)
{
    // The coin comes first because the burst keeps its address as the item to clone. The burst's
    // destination is the rectangle of `counter`, so the image passed in decides where the coins
    // land.
    CoinItem& coinItem = CoinTemplate(scene, templates);
    GameObject& spawner =
        Rect(scene, "CoinItemEffect", templates, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto& burst = spawner.AddComponent<CoinItemEffect>();
    burst.mItemTemplate = &coinItem;
    burst.toWhere = counter.GetComponent<engine::RectTransform>();
    return burst;
}

engine::Image& DragHintHand(Scene& scene, Transform& parent, glm::vec2 anchor, glm::vec2 position, float size)
{
    // The stroke first, so its dots lie under the hand that draws them.
    GameObject& trailObject = Rect(scene, "Drag Trail", parent, anchor, position, {0.0f, 0.0f});
    auto& trail = trailObject.AddComponent<DragTrail>();
    const engine::SpritePtr dot = ArtLibrary::Shared().TrailDot();
    // One sweep of the hand is about 3.5 hand sizes long, 18 dots; a dot lives for less than half of it.
    for (int i = 0; i < 20; ++i) {
        // Dot width and spacing both scale with the hand: at size 200 a dot is 30 wide and the
        // spacing is 40, leaving gaps of 10. A sweep of 700 units then needs about 18 dots, so the
        // pool of 20 has two to spare. They start inactive and wait in the trail's list.
        engine::Image& image = Picture(scene, "Dot", trailObject.transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                       glm::vec2(size * 0.15f), dot);
        image.gameObject().SetActive(false);
        trail.dots.emplace_back(&image);
    }
    engine::Image& hand = IconImage(scene, "Drag Hint", parent, anchor, position, size, ::Icon::Hand);
    hand.gameObject().AddComponent<engine::Animator>().controller = PropAnimations::DragHintController();
    // The offset below is measured from the icon's centre with y up. For size 200 it comes to
    // about (-7.8, 68.8): slightly left of the centre and well above it. A new hand picture needs
    // new design coordinates there, or the stroke would start beside the finger.
    trail.hand = &hand.transform();
    // The fingertip of the hand icon: (118, 40) of its 256-unit design, y down from the top.
    trail.fingertip = size * glm::vec2((118.0f - 128.0f) / 256.0f, (128.0f - 40.0f) / 256.0f);
    trail.spacing = size * 0.2f;
    return hand;
}

engine::Image& Board(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, PanelStyle style)
{
    // The panel art is requested for this very size, with fractions dropped by the conversion to
    // whole units.
    return Picture(scene, name, parent, anchor, position, size,
                   ArtLibrary::Shared().Panel(style, glm::ivec2(size), 48.0f));
}

engine::Text& Label(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    glm::vec4 color)
{
    auto& t = Rect(scene, name, parent, anchor, position, size).AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.bestFit = true;
    // Best fit may shrink a long text down to half the requested size, for example from 96 to 48,
    // and no further.
    t.minFontSize = fontSize * 0.5f;
    // The colour also decides the rim, by its luminance: kGold gives about 0.82 and gets one, kInk
    // gives about 0.17 and stays plain.
    t.color = color;
    // Light captions sit over sand, white stairs and bright buttons: a dark rim keeps them readable.
    if (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.5f) t.outline = kCaptionOutline;
    t.raycastTarget = false;
    return t;
}

engine::Button& FaceButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, ButtonStyle style, const std::string& caption,
                           float fontSize)
{
    GameObject& go = Rect(scene, name, parent, anchor, position, size);
    auto& face = go.AddComponent<engine::Image>();
    face.sprite = ArtLibrary::Shared().ButtonFace(style, glm::ivec2(size));
    auto& button = go.AddComponent<engine::Button>();
    // The caption's box keeps 20 units free at either side: a 440 by 140 button gets a 400 by 116
    // text. Without a caption no "Text" child is made, and callers may add their own under that
    // name.
    if (!caption.empty())
        Label(scene, "Text", go.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {size.x - 40.0f, size.y - 24.0f},
              caption, fontSize);
    return button;
}

engine::Text* CaptionOf(engine::Button& button)
{
    Transform& t = button.gameObject().transform();
    // Looks at direct children only and stops at the first one named "Text", so it also finds a
    // label that a screen added itself under that name.
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject().name == "Text")
            return t.GetChild(i)->gameObject().GetComponent<engine::Text>();
    return nullptr;
}

std::string Word(std::string_view wordId) { return engine::Services::localization().GetText(wordId); }

} // namespace ScreenKit
