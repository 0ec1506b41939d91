/*
 * Keeps one table of layer names for the whole program and converts between names, layer numbers
 * and bit masks. Lookups by name scan the table from layer 0 upward, so a name given to two layers
 * resolves to the lower one.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"

#include <array>
#include <set>

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames()
{
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names()
{
    // Built on the first call, so static initialisers in other source files can use the names
    // whatever order they run in.
    static std::array<std::string, LayerMask::kLayerCount> names = DefaultNames();
    return names;
}

} // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    // Lasts for the whole run: a name already logged stays quiet even after ResetNames.
    static std::set<std::string, std::less<>> reported;
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) {
            // Shifted as unsigned so that layer 31 can reach the top bit. Layers 0 and 4 give 1 |
            // 16 = 17.
            mask |= static_cast<int>(1u << layer);
        } else if (reported.insert(std::string(name)).second) {
            std::string message = "LayerMask::GetMask: no layer is named '";
            message += name;
            message += "'";
            Log::Warning(LogChannel::Physics, message);
        }
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them, layer 3 at start-up.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(LogChannel::Physics, "SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() { Names() = DefaultNames(); }

} // namespace engine
