#pragma once
// Layers 0..31 come from GameObject::layer. A LayerMask is a set of layers as bits (bit i = layer i);
// the game names its layers once at start-up and builds masks from the names.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask
{
    static constexpr int kLayerCount = 32;

    int value = 0;

    LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const
    {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer) & 1u;
    }

    // Mask of the named layers; unknown names add nothing (and are logged once each).
    static int GetMask(std::initializer_list<std::string_view> names);
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer. The engine starts with "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2),
    // "Water" (4) and "UI" (5); the game adds its own.
    static void SetLayerName(int layer, std::string name);
    // Back to the start-up names (tests).
    static void ResetNames();
};

} // namespace engine
