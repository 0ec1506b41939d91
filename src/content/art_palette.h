/*
 * Supplies compile-time RGBA constants, channels 0 to 1 with straight alpha, which painting code
 * reads by name without creating an object.
 */
#pragma once
// The colours of the interface art: warm cartoon tones with one dark ink for outlines, so every
// icon, panel and bar reads as part of one set.
#include <glm/glm.hpp>

struct ArtPalette
{
    static constexpr glm::vec4 kInk{0.18f, 0.13f, 0.26f, 1.0f}; // outlines, dark details
    // Not premultiplied by its alpha: blended over white, red becomes 0.1 * 0.35 + 1.0 * 0.65 =
    // 0.685, so what lies beneath still shows.
    static constexpr glm::vec4 kShadow{0.1f, 0.06f, 0.16f, 0.35f};
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    // Same RGB as kWhite with a lower alpha: it lifts a channel of 0.34 to 0.45 + 0.34 * 0.55 =
    // 0.637.
    static constexpr glm::vec4 kGloss{1.0f, 1.0f, 1.0f, 0.45f};

    static constexpr glm::vec4 kCream{1.0f, 0.97f, 0.9f, 1.0f};
    static constexpr glm::vec4 kCreamShade{0.95f, 0.86f, 0.72f, 1.0f};
    // A base tone and its Light, Dark or Shade partner are separate literals, so retune them
    // together to keep their contrast.
    static constexpr glm::vec4 kGold{1.0f, 0.84f, 0.22f, 1.0f};
    static constexpr glm::vec4 kGoldLight{1.0f, 0.95f, 0.6f, 1.0f};
    static constexpr glm::vec4 kGoldDark{0.92f, 0.56f, 0.08f, 1.0f};
    static constexpr glm::vec4 kGreen{0.45f, 0.85f, 0.28f, 1.0f};
    static constexpr glm::vec4 kGreenDark{0.2f, 0.6f, 0.15f, 1.0f};
    static constexpr glm::vec4 kBlue{0.3f, 0.64f, 1.0f, 1.0f};
    static constexpr glm::vec4 kBlueDark{0.13f, 0.38f, 0.84f, 1.0f};
    static constexpr glm::vec4 kRed{0.98f, 0.34f, 0.32f, 1.0f};
    static constexpr glm::vec4 kRedDark{0.74f, 0.14f, 0.2f, 1.0f};
    static constexpr glm::vec4 kPurple{0.68f, 0.46f, 0.98f, 1.0f};
    static constexpr glm::vec4 kPurpleDark{0.44f, 0.24f, 0.78f, 1.0f};
    static constexpr glm::vec4 kTeal{0.26f, 0.86f, 0.86f, 1.0f};
    static constexpr glm::vec4 kTealDark{0.1f, 0.58f, 0.66f, 1.0f};
    static constexpr glm::vec4 kOrange{1.0f, 0.64f, 0.2f, 1.0f};
    static constexpr glm::vec4 kWood{0.8f, 0.5f, 0.24f, 1.0f};
    static constexpr glm::vec4 kWoodDark{0.52f, 0.3f, 0.13f, 1.0f};
    static constexpr glm::vec4 kSteel{0.78f, 0.82f, 0.9f, 1.0f};
    static constexpr glm::vec4 kSteelDark{0.46f, 0.5f, 0.6f, 1.0f};
    static constexpr glm::vec4 kGrey{0.62f, 0.6f, 0.68f, 1.0f};
};
