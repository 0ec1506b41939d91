/*
 * Builds each prop in code as a small tree of interface objects: a root that takes the given
 * parent and size, children hung under that root, and the root returned by reference for the
 * caller to extend. Pictures come from the shared ArtLibrary and animator controllers from
 * PropAnimations, so nothing is loaded here. The chest and the key are driven by an Animator on
 * the root, the health bar by a Slider on the root.
 */
#include "content/reward_props.h"

#include "content/art_library.h"
#include "content/prop_animations.h"
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

using engine::GameObject;

namespace {

// Moves the sprite into a new Image and hands the component back, so a caller can switch off
// touches in the same statement.
engine::Image& AddImage(GameObject& go, engine::SpritePtr sprite)
{
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    return image;
}

} // namespace

GameObject& RewardProps::Chest(engine::Scene& scene, engine::Transform* parent, float size)
{
    ArtLibrary& art = ArtLibrary::Shared();
    GameObject& chest = scene.CreateGameObject("Chest", parent);
    chest.AddComponent<engine::RectTransform>().sizeDelta = {size, size};
    AddImage(chest, art.IconSprite(Icon::ChestBase));
    GameObject& lid = scene.CreateGameObject(PropAnimations::kChestLid, &chest.transform());
    auto& lidRect = lid.AddComponent<engine::RectTransform>();
    // The lid fills the chest's whole rect, so both pictures are laid out over the same square and
    // need no offset of their own.
    lidRect.Stretch();
    // The hinge: the back edge of the lid, where it meets the box.
    lidRect.SetPivot({0.14f, 0.45f});
    AddImage(lid, art.IconSprite(Icon::ChestLid)).raycastTarget = false;
    chest.AddComponent<engine::Animator>().controller = PropAnimations::ChestController();
    return chest;
}

GameObject& RewardProps::Key(engine::Scene& scene, engine::Transform* parent, float size)
{
    GameObject& key = scene.CreateGameObject("Key", parent);
    key.AddComponent<engine::RectTransform>().sizeDelta = {size, size};
    AddImage(key, ArtLibrary::Shared().IconSprite(Icon::Key)).raycastTarget = false;
    auto& animator = key.AddComponent<engine::Animator>();
    animator.controller = PropAnimations::KeyController();
    // The key runs on unscaled time, so a changed time scale does not slow or stop its animation;
    // the chest above does not set this.
    animator.unscaledTime = true;
    return key;
}

GameObject& RewardProps::BossHealthBar(engine::Scene& scene, engine::Transform* parent, glm::vec2 size)
{
    ArtLibrary& art = ArtLibrary::Shared();
    GameObject& bar = scene.CreateGameObject("Boss Health Bar", parent);
    bar.AddComponent<engine::RectTransform>().sizeDelta = size;
    // Added directly and not through AddImage, which would set preserveAspect; the frame has to
    // fill whatever size the caller asks for.
    auto& back = bar.AddComponent<engine::Image>();
    back.sprite = art.HealthBarBack();
    back.raycastTarget = false;

    // The fill runs inside the frame's border.
    const float inset = size.y * 0.16f;
    GameObject& area = scene.CreateGameObject("Fill Area", &bar.transform());
    auto& areaRect = area.AddComponent<engine::RectTransform>();
    areaRect.Stretch();
    // With stretched anchors sizeDelta is relative to the parent. At a height of 84 the inset is
    // 13.44, which leaves a fill area 57.12 high.
    areaRect.sizeDelta = {-2.0f * inset, -2.0f * inset};
    GameObject& fill = scene.CreateGameObject("Fill", &area.transform());
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    fillRect.Stretch();
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.sprite = art.HealthBarFill();
    // Half the height of the fill area gives round ends: 28.56 for a bar 84 high.
    fillImage.cornerRadius = (size.y - 2.0f * inset) * 0.5f;
    fillImage.raycastTarget = false;

    GameObject& crown = scene.CreateGameObject("Crown", &bar.transform());
    auto& crownRect = crown.AddComponent<engine::RectTransform>();
    // Pinned to the middle of the bar's left end and scaled from the height alone, so a longer bar
    // keeps the same crown: 126 square and raised by 8.4 at a height of 84.
    crownRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    crownRect.sizeDelta = glm::vec2(size.y * 1.5f);
    crownRect.SetAnchoredPosition({0.0f, size.y * 0.1f});
    AddImage(crown, art.IconSprite(Icon::Crown)).raycastTarget = false;

    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &fillRect;
    // Starts full, without telling listeners about a change.
    slider.SetValueWithoutNotify(1.0f);
    return bar;
}
