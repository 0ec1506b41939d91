#pragma once
// A coloured or textured rectangle: panels, buttons, icons, progress bars.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType
{
    Simple, // the sprite stretched over the rect
    Filled  // only `fillAmount` of the rect, horizontally (progress bars)
};

enum class FillOrigin
{
    Left,
    Right
};

class Image : public ComponentOf<Image, Graphic>
{
public:
    SpritePtr sprite; // null: a plain colour
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f; // 0..1, for Filled
    FillOrigin fillOrigin = FillOrigin::Left;
    float cornerRadius = 0.0f;   // local units (reference pixels)
    bool preserveAspect = false; // fit the sprite inside the rect without stretching it

    // The part of the local rect that is drawn, and its texture coordinates (top left, bottom right).
    Rect DrawnRect(const Rect& localRect, glm::vec2& uvMin, glm::vec2& uvMax) const;
    void Fill(DrawList2D& list, const GraphicPlacement& placement) const override;
};

} // namespace engine
