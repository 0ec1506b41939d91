#pragma once
// Draws the interface icons: every one a filled shape with a dark ink outline, a top-lit gradient, a
// gloss and a soft drop shadow, so they sit together on any panel. Sizes scale from a 256 px design.
#include "content/sdf_canvas.h"

#include <string_view>
#include <vector>

enum class Icon
{
    Coin,
    Key,
    Chest,
    ChestOpen,
    Star,
    StarEmpty,
    Lock,
    SpeakerOn,
    SpeakerOff,
    VibrationOn,
    VibrationOff,
    Play,
    Video,
    Hand,
    Close,
    Check,
    Crown,
    // The chest in two layers, for a chest whose lid opens: drawn over each other they make Chest.
    ChestBase,
    ChestLid,
    CoinPile, // a prize of coins
};

class IconPainter
{
public:
    static const std::vector<Icon>& All();
    static std::string_view Name(Icon icon);
    // Paints `icon` over the whole canvas (square canvases look as designed).
    static void Paint(Icon icon, SdfCanvas& canvas);

    // The house style, for other painters: outline, shadow, gradient body and gloss of `shape`.
    // `k` is the canvas size over 256.
    static void Body(SdfCanvas& canvas, const SdfShape& shape, glm::vec4 light, glm::vec4 dark, float k,
                     bool gloss = true);
};
