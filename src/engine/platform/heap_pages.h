#pragma once
// The process's heap in 2 MiB pages where the system allows them on request (transparent huge
// pages in "madvise" mode, as Debian ships them). A start touches some 50 MB of heap (the driver's
// and LLVM's compilers, the scene, the font's atlas) and the exit returns it: in 4 KiB pages that is
// over ten thousand page faults on the way in and as many pages to unmap on the way out, about a
// tenth of a windowed start.
namespace engine {

// Call first thing in main, before the heap has grown: the main heap grows in steps of 64 MiB that
// are marked for huge pages, blocks of any size come from it instead of from separate mappings, and
// freed memory at its top is kept for reuse instead of given back. Does nothing where the calls are
// refused; the heap then works as before.
void UseHugePagesForTheHeap();

} // namespace engine
