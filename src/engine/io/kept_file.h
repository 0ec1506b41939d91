#pragma once
// Data the game makes for itself and keeps between runs so a start need not make it again (the
// interface art, the font's atlas, the synthesised sounds), under $XDG_CACHE_HOME/sandmarch (default
// ~/.cache/sandmarch). Everything here may be deleted at any time: a missing, damaged or outdated
// file only costs making the data afresh.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// $XDG_CACHE_HOME/sandmarch, else $HOME/.cache/sandmarch; empty when neither names an absolute path.
std::string KeptFolder();

// FNV-1a over 8-byte words in four interleaved lanes, ending with the byte count. A start reads
// megabytes through it, and the byte-at-a-time hash (one multiply per byte, each waiting for the
// last) cost more than reading the files. Each word step is a bijection of its lane, so a change to
// any one word always changes the result.
uint64_t KeptChecksum(const uint8_t* data, size_t size, uint64_t seed);
uint64_t KeptChecksum(std::string_view text, uint64_t seed);
inline constexpr uint64_t kKeptSeed = 1469598103934665603ull; // FNV-1a's offset basis
// Plain FNV-1a, a byte at a time: for short keys such as file names.
uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t seed = kKeptSeed);

// Numbers in kept files are little-endian whatever the machine.
void AppendLittleEndian32(std::vector<uint8_t>& out, uint32_t v);
uint32_t ReadLittleEndian32(const uint8_t* in);
void WriteLittleEndian64(uint8_t* out, uint64_t v);
uint64_t ReadLittleEndian64(const uint8_t* in);

// Reads exactly `size` bytes from `fd`, or fails.
bool ReadFully(int fd, uint8_t* out, size_t size);
// Writes `parts` one after the other into a temporary file beside `path` and renames it into place,
// so a reader never sees half a file; makes the folder first. False (and no file left) on failure.
bool WriteWholeFile(const std::string& path, std::span<const std::span<const uint8_t>> parts);

// One blob under a 64-bit key the caller derives from everything the blob depends on (the code that
// makes it, its inputs). ReadKept returns the bytes only when the file holds this key, is as long as
// its header says and its checksum holds; anything else reads as missing.
std::optional<std::vector<uint8_t>> ReadKept(const std::string& path, uint64_t key);
bool WriteKept(const std::string& path, uint64_t key, std::span<const uint8_t> bytes);

} // namespace engine
