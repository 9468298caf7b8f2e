#pragma once

// The heap of a batch run. A run reads a model, computes and exits within a fraction of a second, and
// on many machines the first touch of each fresh 4 KiB page costs more than the work done on it. So the
// heap grows in one large step that the kernel may back with 2 MiB pages, large blocks come from it
// too, and memory freed stays there for the next block instead of going back to the system and being
// faulted in anew.
//
// Only the command-line tool does this: it costs some megabytes of address space and, with 2 MiB
// pages, up to a few megabytes more memory, which a long interactive session should not hold. Where the
// C library's heap does not work as assumed (another allocator, a sanitizer's), nothing changes but the
// speed. Nor does anything change under a limit on the process's memory (ulimit -v or -d): there the
// heap's large steps would count against the limit, and a run that fits must never fail for speed.
class BatchMemory {
public:
    // Call first thing in main, before the run allocates much.
    static void Prepare();
};
