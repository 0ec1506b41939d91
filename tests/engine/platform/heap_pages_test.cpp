#include "engine/platform/heap_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The flags of the mapping that holds `p` ("rd wr mr mw me ac hg ..."), empty when none does.
std::string FlagsOfMappingHolding(const void* p)
{
    const auto at = reinterpret_cast<uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long lo = 0, hi = 0;
        // A mapping's first line is "LOW-HIGH perms ..."; the lines under it are "Name: value".
        if (std::sscanf(line.c_str(), "%llx-%llx ", &lo, &hi) == 2)
            inside = at >= lo && at < hi;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8);
    }
    return {};
}

} // namespace

// The allocator's settings are the whole process's, so the check runs in a child of its own.
TEST(HeapPages, LargeBlocksComeFromTheHeapMarkedForHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator refuses the settings (by design: the heap works as before)";
#endif
    EXPECT_EXIT(
        {
            engine::UseHugePagesForTheHeap();
            // Larger than glibc's usual mapping threshold, so without the settings it would be a
            // mapping of its own, in 4 KiB pages.
            auto* block = static_cast<char*>(std::malloc(size_t{8} << 20));
            std::memset(block, 1, size_t{8} << 20);
            const std::string flags = FlagsOfMappingHolding(block + (size_t{4} << 20));
            std::free(block);
            std::exit(flags.find(" hg") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
