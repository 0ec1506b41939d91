#pragma once
// A texture as CPU pixels; the GPU backend uploads it when `version` changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat
{
    R8,
    RGBA8
};

struct Texture
{
    std::string name;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    std::vector<uint8_t> pixels; // rows from the top, tightly packed
    bool linearFilter = true;
    bool repeat = false;
    uint64_t version = 1;
    // Pixels that arrive when first needed: a texture read from a file can be handed out with its
    // size alone, and a screen that is never shown never reads its pictures. Until EnsurePixels runs
    // it, `pixels` is empty; whoever reads `pixels` calls EnsurePixels first.
    std::function<void(Texture&)> loadPixels;

    void MarkChanged() { ++version; }
    void EnsurePixels()
    {
        if (!loadPixels) return;
        auto load = std::move(loadPixels);
        loadPixels = nullptr;
        load(*this);
    }
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
