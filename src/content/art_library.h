#pragma once
// The interface art, drawn by code in one palette (ArtPalette) and handed out as engine sprites
// (RGBA8, straight alpha, anti-aliased). Everything is painted the first time it is asked for and
// kept for the rest of the run; the same request returns the same sprite. What was painted is also
// kept on disk (ArtCache), so later starts read it instead of painting it again, and read each
// picture's pixels only when it is first drawn (a sprite's texture: Texture::EnsurePixels).
//
//   image.sprite = ArtLibrary::Shared().IconSprite(Icon::Coin);
//   panel.sprite = ArtLibrary::Shared().Panel(PanelStyle::Cream, {900, 600}, 60);
//   shop.itemsSprites = ArtLibrary::Shared().Portraits();
#include "content/art_cache.h"
#include "content/icon_painter.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

enum class PanelStyle
{
    Cream, // the screens' main boards
    Dark,  // translucent backing for counters and captions
    Gold,  // a highlighted board (best prize, selected)
};

enum class ButtonStyle
{
    Green, // go on, play
    Orange,
    Blue,
    Red,
    Purple, // paid with a video
    Grey,   // not available
};

class ArtLibrary
{
public:
    static constexpr int kIconSize = 256;
    static constexpr int kPortraitSize = 256;

    // The multiplier bar of the level-complete screen, left to right: the factor of each zone, the
    // contact tag its 2D collider carries, its share of the bar's width and the number of the
    // multi_N label that the needle lights over it.
    static constexpr std::array<int, 7> kNeedleFactors{2, 3, 4, 5, 4, 3, 2};
    static constexpr std::array<const char*, 7> kNeedleZoneTags{"get_2x",   "get_3x",   "get_4x",  "get_5x",
                                                                "get_4x_r", "get_3x_r", "get_2x_r"};
    static constexpr std::array<float, 7> kNeedleZoneWidths{0.16f, 0.15f, 0.14f, 0.1f, 0.14f, 0.15f, 0.16f};
    static constexpr std::array<int, 7> kNeedleZoneLabels{1, 2, 3, 4, 6, 5, 7};
    static constexpr glm::ivec2 kNeedleBarSize{1024, 144};

    static ArtLibrary& Shared();

    engine::SpritePtr IconSprite(Icon icon);
    // A board of exactly `size` pixels, so its corners and border keep their shape on screen.
    engine::SpritePtr Panel(PanelStyle style, glm::ivec2 size, float cornerRadius);
    // A raised button face with a darker lip under it.
    engine::SpritePtr ButtonFace(ButtonStyle style, glm::ivec2 size);

    // Shop pictures of the soldier characters, in item order.
    engine::SpritePtr Portrait(int soldierIndex);
    std::vector<engine::SpritePtr> Portraits();
    // Background of a shop button: the chosen character's, and everybody else's.
    engine::SpritePtr ShopSlot(bool selected);

    engine::SpritePtr NeedleBar();
    engine::SpritePtr NeedleZone(int index); // 0..6, left to right
    engine::SpritePtr Needle();              // the pointer, tip at the bottom
    static glm::vec4 NeedleZoneColor(int factor);

    // The boss's health bar: the frame and the (stretchable) red fill.
    engine::SpritePtr HealthBarBack();
    engine::SpritePtr HealthBarFill();

    // A dot of the drag hint's stroke (DragTrail).
    engine::SpritePtr TrailDot();

    // Textures of the effects.
    engine::TexturePtr StarParticle();
    engine::TexturePtr SoftDot();
    engine::TexturePtr Puff();    // a soft cloud ball
    engine::TexturePtr Droplet(); // a round splash drop with a highlight
    engine::TexturePtr Sparkle(); // a four-pointed glint
    engine::TexturePtr Rays();    // light rays fanning out from the centre

    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

private:
    explicit ArtLibrary(std::string cacheFolder) : cache_(std::move(cacheFolder)) {}
    // The sprite painted under `key`, painting it on first use.
    engine::SpritePtr Cached(const std::string& key, glm::ivec2 size,
                             const std::function<void(SdfCanvas&)>& paint);
    // Paints `key` and keeps it in the cache.
    engine::TexturePtr Paint(const std::string& key, glm::ivec2 size,
                             const std::function<void(SdfCanvas&)>& paint);

    std::map<std::string, engine::SpritePtr> sprites_;
    ArtCache cache_;
    bool warnedCache_ = false;
};
