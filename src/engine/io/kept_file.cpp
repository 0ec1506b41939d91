/*
 * Stores one keyed blob per file and hands it back only if it is intact. WriteKept builds the
 * header and the trailing checksum and passes them with the bytes to WriteWholeFile, which puts
 * the finished file in place. ReadKept takes the same pieces apart in the same order, so a change
 * of layout has to be made in both. No state is shared between calls: each opens and closes its
 * own file, and failures come back as false or an empty optional.
 */
#include "engine/io/kept_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Layout, little-endian: magic, key, byte count, the bytes, then KeptChecksum of the bytes seeded
// with the key.
constexpr char kMagic[8] = {'S', 'M', 'K', 'E', 'P', 'T', '0', '1'};
constexpr size_t kHeaderBytes = sizeof kMagic + 8 + 8;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Owns a descriptor for one scope, so each early return in ReadKept closes it; the negative value
// of a failed open is left alone. Copying one would close the same descriptor twice.
struct Fd
{
    int fd;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t seed)
{
    // The product wraps modulo 2^64, which is well defined for unsigned numbers. With no bytes the
    // seed comes back unchanged.
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * kFnvPrime;
    return seed;
}

void AppendLittleEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t ReadLittleEndian32(const uint8_t* in)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return v;
}

void WriteLittleEndian64(uint8_t* out, uint64_t v)
{
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t ReadLittleEndian64(const uint8_t* in)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(in[i]) << (8 * i);
    return v;
}

std::string KeptFolder()
{
    // An empty variable fails the test on its first character, so it counts as unset and HOME is
    // tried next.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::string(cache) + "/sandmarch";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.cache/sandmarch";
    return {};
}

uint64_t KeptChecksum(const uint8_t* data, size_t size, uint64_t seed)
{
    // The lanes start from different values, so equal words in two lanes do not leave equal
    // states.
    uint64_t lane[4] = {seed, seed ^ 0x9e3779b97f4a7c15ull, seed ^ 0xc2b2ae3d27d4eb4full,
                        seed ^ 0x165667b19e3779f9ull};
    size_t i = 0;
    // Only whole 32-byte blocks go through the lanes. For 70 bytes two rounds take 64, and the
    // last 6 are hashed one at a time into lane 0 below.
    for (; i + 32 <= size; i += 32)
        for (size_t k = 0; k < 4; ++k) {
            uint64_t word = 0;
            // Copied rather than read through a cast pointer, as the data need not be aligned to 8
            // bytes.
            std::memcpy(&word, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kFnvPrime;
        }
    uint64_t h = Fnv1a(data + i, size - i, lane[0]);
    for (size_t k = 1; k < 4; ++k) h = (h ^ lane[k]) * kFnvPrime;
    return Fnv1a(reinterpret_cast<const uint8_t*>(&size), sizeof size, h);
}

uint64_t KeptChecksum(std::string_view text, uint64_t seed)
{
    return KeptChecksum(reinterpret_cast<const uint8_t*>(text.data()), text.size(), seed);
}

bool ReadFully(int fd, uint8_t* out, size_t size)
{
    while (size > 0) {
        // One read may deliver fewer bytes than asked for, so the loop moves on by what arrived. A
        // result of 0 is the end of the file, which is a failure here because bytes are still
        // owed.
        const ssize_t n = ::read(fd, out, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::span<const std::span<const uint8_t>> parts)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return false;
    // Unique per process, so two games starting at once never write into the same temporary file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (std::span<const uint8_t> part : parts)
        ok = ok && std::fwrite(part.data(), 1, part.size(), f) == part.size();
    // The close stands on the left so that it runs even after a failed write. It also flushes what
    // stdio still buffers, so a full disk may show up only here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

std::optional<std::vector<uint8_t>> ReadKept(const std::string& path, uint64_t key)
{
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    uint8_t header[kHeaderBytes];
    struct stat info;
    // The length test comes before the reads: 24 header bytes and an 8-byte checksum make 32 the
    // least, the size of a file with an empty blob. It also keeps the subtraction below from
    // wrapping round.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) < kHeaderBytes + 8 ||
        !ReadFully(file.fd, header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0 ||
        ReadLittleEndian64(header + 8) != key)
        return std::nullopt;
    const uint64_t size = ReadLittleEndian64(header + 16);
    // Compared with the real length before anything is allocated, so a damaged count cannot ask
    // for a huge buffer. A file of 132 bytes must claim exactly 100.
    if (size != static_cast<uint64_t>(info.st_size) - kHeaderBytes - 8) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    uint8_t sum[8];
    if (!ReadFully(file.fd, bytes.data(), bytes.size()) || !ReadFully(file.fd, sum, sizeof sum) ||
        KeptChecksum(bytes.data(), bytes.size(), key) != ReadLittleEndian64(sum))
        return std::nullopt;
    return bytes;
}

bool WriteKept(const std::string& path, uint64_t key, std::span<const uint8_t> bytes)
{
    uint8_t header[kHeaderBytes];
    std::memcpy(header, kMagic, sizeof kMagic);
    WriteLittleEndian64(header + 8, key);
    WriteLittleEndian64(header + 16, bytes.size());
    uint8_t sum[8];
    WriteLittleEndian64(sum, KeptChecksum(bytes.data(), bytes.size(), key));
    // The spans only point at the local arrays and the caller's bytes, which must stay alive until
    // the write returns. Their order here is their order in the file.
    const std::span<const uint8_t> parts[] = {header, bytes, sum};
    return WriteWholeFile(path, parts);
}

} // namespace engine
