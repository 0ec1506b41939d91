#include "engine/platform/heap_pages.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {

void UseHugePagesForTheHeap()
{
    constexpr size_t kStep = size_t{64} << 20;
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    // Growth in large steps, so one marked range holds a start's heap; no trimming, which would give
    // back the marked range and grow it again unmarked; and large blocks from the heap too (separate
    // mappings would be 4 KiB pages). Setting these also stops glibc's adaptive mapping threshold.
    if (mallopt(M_TOP_PAD, static_cast<int>(kStep)) != 1 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStep)) != 1 ||
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStep / 2)) != 1)
        return;
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    // A block larger than what is left at the heap's top makes it grow now, by the step.
    // (Through a volatile pointer: a block never used could be left out by the compiler.)
    void* volatile grow = std::malloc(size_t{1} << 20);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    std::free(grow);
    const uintptr_t begin = (before + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = after & ~(kHugePage - 1);
    if (before == static_cast<uintptr_t>(-1) || end <= begin) return;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the range is the heap's own, rounded to whole huge pages
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace engine
