#include "content/art_cache.h"

#include "content/art_version.h"
#include "engine/io/kept_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::AppendLittleEndian32;
using engine::ReadFully;

// File layout, little-endian: magic, then the key's length and bytes, width, height, the two sampling
// flags, the RGBA8 pixels, and a checksum (Checksum) of the header and then of the pixels.
constexpr char kMagic[8] = {'S', 'M', 'A', 'R', 'T', '0', '0', '2'};

std::vector<uint8_t> Header(const std::string& key, glm::ivec2 size, bool linearFilter, bool repeat)
{
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    AppendLittleEndian32(bytes, static_cast<uint32_t>(key.size()));
    bytes.insert(bytes.end(), key.begin(), key.end());
    AppendLittleEndian32(bytes, static_cast<uint32_t>(size.x));
    AppendLittleEndian32(bytes, static_cast<uint32_t>(size.y));
    bytes.push_back(linearFilter ? 1 : 0);
    bytes.push_back(repeat ? 1 : 0);
    return bytes;
}

// A cache file whose length and first bytes match the picture asked for, open at its pixels.
struct MatchingFile
{
    int fd = -1;
    std::vector<uint8_t> header; // as stored, sampling flags included
    MatchingFile() = default;
    MatchingFile(const MatchingFile&) = delete;
    MatchingFile& operator=(const MatchingFile&) = delete;
    ~MatchingFile()
    {
        if (fd >= 0) ::close(fd);
    }
    bool linearFilter() const { return header[header.size() - 2] != 0; }
    bool repeat() const { return header[header.size() - 1] != 0; }
};

size_t PixelBytes(glm::ivec2 size) { return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4; }

// Opens `path` when it holds `key` at `size`; another key with the same hash, another size, a file of
// another length (cut short, say) or of another format all fail here, after reading only the header.
bool OpenMatching(const std::string& path, const std::string& key, glm::ivec2 size, MatchingFile& out)
{
    out.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (out.fd < 0) return false;
    const std::vector<uint8_t> wanted = Header(key, size, false, false);
    struct stat info;
    if (::fstat(out.fd, &info) != 0 ||
        static_cast<uint64_t>(info.st_size) != wanted.size() + PixelBytes(size) + 8)
        return false;
    out.header.resize(wanted.size());
    return ReadFully(out.fd, out.header.data(), out.header.size()) &&
           std::memcmp(out.header.data(), wanted.data(), wanted.size() - 2) == 0;
}

// Reads the pixels of an opened file into `into` and checks them against the stored checksum.
bool ReadPixels(MatchingFile& file, glm::ivec2 size, engine::Texture& into)
{
    const size_t pixelBytes = PixelBytes(size);
    into.pixels.resize(pixelBytes);
    uint8_t sum[8];
    if (!ReadFully(file.fd, into.pixels.data(), pixelBytes) || !ReadFully(file.fd, sum, sizeof sum))
        return false;
    return engine::KeptChecksum(into.pixels.data(), pixelBytes,
                                engine::KeptChecksum(file.header.data(), file.header.size(),
                                                     engine::kKeptSeed)) == engine::ReadLittleEndian64(sum);
}

engine::TexturePtr TextureOf(const std::string& key, glm::ivec2 size, const MatchingFile& file)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->name = key;
    texture->width = size.x;
    texture->height = size.y;
    texture->format = engine::TextureFormat::RGBA8;
    texture->linearFilter = file.linearFilter();
    texture->repeat = file.repeat();
    return texture;
}

} // namespace

// The file format's number leads, so builds that keep their files differently never share a folder
// (and never take turns replacing each other's files).
const char* ArtCache::Version() { return "2-" SANDMARCH_ART_VERSION; }

std::string ArtCache::DefaultFolder()
{
    const std::string base = engine::KeptFolder();
    return base.empty() ? base : base + "/art-" + Version();
}

std::string ArtCache::PathOf(const std::string& key) const
{
    uint64_t h = engine::Fnv1a(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.art", static_cast<unsigned long long>(h));
    return folder_ + "/" + name;
}

engine::TexturePtr ArtCache::Load(const std::string& key, glm::ivec2 size) const
{
    if (folder_.empty() || size.x <= 0 || size.y <= 0) return nullptr;
    MatchingFile file;
    if (!OpenMatching(PathOf(key), key, size, file)) return nullptr;
    engine::TexturePtr texture = TextureOf(key, size, file);
    if (!ReadPixels(file, size, *texture)) return nullptr;
    return texture;
}

engine::TexturePtr ArtCache::LoadWhenDrawn(const std::string& key, glm::ivec2 size,
                                           std::function<void(engine::Texture&)> damaged) const
{
    if (folder_.empty() || size.x <= 0 || size.y <= 0) return nullptr;
    std::string path = PathOf(key);
    MatchingFile file;
    if (!OpenMatching(path, key, size, file)) return nullptr;
    engine::TexturePtr texture = TextureOf(key, size, file);
    texture->loadPixels = [path = std::move(path), key, size,
                           damaged = std::move(damaged)](engine::Texture& t) {
        // The file is opened again: it may have been replaced (by another copy of the game) since.
        MatchingFile again;
        if (OpenMatching(path, key, size, again) && ReadPixels(again, size, t)) return;
        t.pixels.clear();
        damaged(t);
    };
    return texture;
}

bool ArtCache::Store(const std::string& key, const engine::Texture& texture) const
{
    if (folder_.empty() || texture.format != engine::TextureFormat::RGBA8) return false;
    const size_t pixelBytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() != pixelBytes) return false;
    const std::vector<uint8_t> header =
        Header(key, {texture.width, texture.height}, texture.linearFilter, texture.repeat);
    const uint64_t h =
        engine::KeptChecksum(texture.pixels.data(), pixelBytes,
                             engine::KeptChecksum(header.data(), header.size(), engine::kKeptSeed));
    uint8_t sum[8];
    engine::WriteLittleEndian64(sum, h);
    const std::span<const uint8_t> parts[] = {header, texture.pixels, sum};
    return engine::WriteWholeFile(PathOf(key), parts);
}
