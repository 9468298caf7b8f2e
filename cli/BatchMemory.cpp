#include "BatchMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t HugePage = 2 * MiB;
// How far the heap grows at once: more than a run of usual size needs in all.
constexpr std::size_t HeapStep = 64 * MiB;
// Blocks up to the largest threshold the C library takes come from the heap.
constexpr int MapThreshold = 32 * MiB;

// The heap below the first 2 MiB boundary, held for the whole run (and held here, where leak
// checkers see it in use).
void* stretchBelowLargePages = nullptr;

std::uintptr_t address(void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// A limit on the process's address space or data (ulimit -v, ulimit -d) leaves no room to spare: the
// heap's steps of HeapStep would count against it and make a run fail that fits without them.
bool memoryIsLimited()
{
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY)
            return true;
    }
    return false;
}

}  // namespace

void BatchMemory::Prepare()
{
    if (memoryIsLimited())
        return;
    if (!mallopt(M_MMAP_THRESHOLD, MapThreshold) || !mallopt(M_TRIM_THRESHOLD, INT32_MAX) ||
        !mallopt(M_TOP_PAD, HeapStep))
        return;
    // One block makes the heap grow by HeapStep beyond it.
    const std::uintptr_t breakBefore = address(sbrk(0));
    void* block = std::malloc(MiB);
    const std::uintptr_t breakAfter = address(sbrk(0));
    const std::uintptr_t blockStart = address(block);
    // Only where the block came from the heap that grew at the break: other allocators map their
    // memory elsewhere. The block may start below the old break, at the free top of the heap.
    if (!block || breakAfter < breakBefore + HeapStep || breakAfter < blockStart + HeapStep) {
        std::free(block);
        return;
    }
    // The kernel backs only whole, aligned 2 MiB stretches with a large page. The block shrinks to
    // the stretch below the first of them and stays allocated, so that the run's blocks start above it
    // instead of being faulted in 4 KiB at a time.
    const std::uintptr_t first = (blockStart + HugePage - 1) / HugePage * HugePage;
    const std::uintptr_t last = breakAfter / HugePage * HugePage;
    stretchBelowLargePages = std::realloc(block, std::max<std::size_t>(first - blockStart, 1));
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
