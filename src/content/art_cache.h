#pragma once
// Painted interface art kept on disk between runs, so a start does not paint it all again: one file
// per sprite under $XDG_CACHE_HOME/sandmarch/art-VERSION (default ~/.cache), where VERSION is the
// file format's number and a hash of the code that paints the art, so changed art code never reads an
// old picture. A file that is
// missing, damaged or written by another build is painted afresh and replaced; a folder that cannot
// be written only costs the painting.
#include "engine/render/texture.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

class ArtCache
{
public:
    // `folder` empty: caching is off (every Load misses, Store does nothing).
    explicit ArtCache(std::string folder) : folder_(std::move(folder)) {}

    // The folder for this build's art version, from $XDG_CACHE_HOME or $HOME; empty when neither is
    // set to an absolute path.
    static std::string DefaultFolder();
    static const char* Version();

    const std::string& folder() const { return folder_; }
    // The texture painted under `key` at `size`, or null when the cache has no sound copy of it.
    engine::TexturePtr Load(const std::string& key, glm::ivec2 size) const;
    // As Load, but only the file's header is read now: the texture comes with its size and sampling,
    // and its pixels are read when it is first drawn (Texture::EnsurePixels). Pixels that turn out to
    // be damaged then are handed to `damaged`, which must fill them in (paint them afresh).
    engine::TexturePtr LoadWhenDrawn(const std::string& key, glm::ivec2 size,
                                     std::function<void(engine::Texture&)> damaged) const;
    // Keeps `texture` (RGBA8) under `key`; written to a temporary file and renamed into place, so a
    // reader never sees half a file. Returns false (and leaves no file) when it cannot be written.
    bool Store(const std::string& key, const engine::Texture& texture) const;
    // The file that holds `key`.
    std::string PathOf(const std::string& key) const;

private:
    std::string folder_;
};
