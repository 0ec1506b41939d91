#pragma once
// A caption in the interface font. Sizes are reference pixels (the canvas scales them); glyphs are
// rasterised at the size they land on screen, so text stays sharp at every window size.
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

#include <string>

namespace engine {

class Text : public ComponentOf<Text, Graphic>
{
public:
    std::string text; // UTF-8
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;    // break lines to the rect width
    bool bestFit = false; // shrink (down to minFontSize) until the text fits the rect
    float minFontSize = 10.0f;
    float lineSpacing = 1.0f;
    // A dark rim drawn under the glyphs so light text stays readable over any background: its width
    // is a fraction of the drawn font size, never under kMinOutlinePixels window pixels. 0: none.
    float outline = 0.0f;
    glm::vec4 outlineColor{0.09f, 0.06f, 0.05f, 1.0f};
    static constexpr float kMinOutlinePixels = 2.0f;

    // Size of the text at fontSize on one line per paragraph, in reference pixels.
    float preferredWidth() const;
    // Height at fontSize; wrapped to the rect width when `wrap` is on.
    float preferredHeight() const;
    // The font size drawn in a rect of `rectSize`: fontSize, or smaller with bestFit.
    float FittedFontSize(glm::vec2 rectSize) const;

    void Fill(DrawList2D& list, const GraphicPlacement& placement) const override;

private:
    // Best fit measures up to a dozen times; remember the answer while nothing changes.
    struct FitCache
    {
        std::string text;
        glm::vec2 rectSize{-1.0f};
        float fontSize = 0.0f, minFontSize = 0.0f, lineSpacing = 0.0f;
        bool wrap = false;
        float result = 0.0f;
    };
    mutable FitCache fit_;
};

} // namespace engine
