#include "content/art_cache.h"

#include "content/art_version.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

// File layout, little-endian: magic, then the key's length and bytes, width, height, the two sampling
// flags, the RGBA8 pixels, and an FNV-1a hash of everything before it.
constexpr char kMagic[8] = {'S', 'M', 'A', 'R', 'T', '0', '0', '1'};

uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t h = 1469598103934665603ull)
{
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool GetU32(const std::vector<uint8_t>& in, size_t& at, uint32_t& v)
{
    if (in.size() - at < 4 || at > in.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
    at += 4;
    return true;
}

} // namespace

const char* ArtCache::Version() { return SANDMARCH_ART_VERSION; }

std::string ArtCache::DefaultFolder()
{
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    return base + "/sandmarch/art-" + Version();
}

std::string ArtCache::PathOf(const std::string& key) const
{
    uint64_t h = Fnv1a(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.art", static_cast<unsigned long long>(h));
    return folder_ + "/" + name;
}

engine::TexturePtr ArtCache::Load(const std::string& key, glm::ivec2 size) const
{
    if (folder_.empty() || size.x <= 0 || size.y <= 0) return nullptr;
    std::ifstream file(PathOf(key), std::ios::binary);
    if (!file) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t pixelBytes = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
    const size_t expected = sizeof kMagic + 4 + key.size() + 4 + 4 + 2 + pixelBytes + 8;
    // Another key with the same hash, another size, a cut or damaged file: all read as a miss.
    if (bytes.size() != expected || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= static_cast<uint64_t>(bytes[expected - 8 + static_cast<size_t>(i)]) << (8 * i);
    if (Fnv1a(bytes.data(), expected - 8) != stored) return nullptr;
    size_t at = sizeof kMagic;
    uint32_t keyLength = 0, width = 0, height = 0;
    if (!GetU32(bytes, at, keyLength) || keyLength != key.size() ||
        std::memcmp(bytes.data() + at, key.data(), key.size()) != 0)
        return nullptr;
    at += key.size();
    if (!GetU32(bytes, at, width) || !GetU32(bytes, at, height) || width != static_cast<uint32_t>(size.x) ||
        height != static_cast<uint32_t>(size.y))
        return nullptr;
    auto texture = std::make_shared<engine::Texture>();
    texture->name = key;
    texture->width = size.x;
    texture->height = size.y;
    texture->format = engine::TextureFormat::RGBA8;
    texture->linearFilter = bytes[at] != 0;
    texture->repeat = bytes[at + 1] != 0;
    at += 2;
    texture->pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + pixelBytes));
    return texture;
}

bool ArtCache::Store(const std::string& key, const engine::Texture& texture) const
{
    if (folder_.empty() || texture.format != engine::TextureFormat::RGBA8) return false;
    const size_t pixelBytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() != pixelBytes) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return false;

    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    PutU32(bytes, static_cast<uint32_t>(key.size()));
    bytes.insert(bytes.end(), key.begin(), key.end());
    PutU32(bytes, static_cast<uint32_t>(texture.width));
    PutU32(bytes, static_cast<uint32_t>(texture.height));
    bytes.push_back(texture.linearFilter ? 1 : 0);
    bytes.push_back(texture.repeat ? 1 : 0);
    bytes.insert(bytes.end(), texture.pixels.begin(), texture.pixels.end());
    uint64_t h = Fnv1a(bytes.data(), bytes.size());
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(h >> (8 * i)));

    // Unique per process, so two games starting at once never write into the same temporary file.
    const std::string path = PathOf(key);
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}
