#pragma once
// A texture as CPU pixels; the GPU backend uploads it when `version` changes.
#include <cstdint>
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
    void MarkChanged() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
