#pragma once

#include "PartFile.h"

#include <span>
#include <string>
#include <vector>

// The parts of one run split into shards, as `merge` takes them: in any order, each shard exactly
// once, all made by this program for one command on one model (and cases) with one set of settings.
class PartSet {
public:
    // Reads and checks the part files at `paths`. A part that cannot be read, is damaged, comes from
    // another run (another model, cases, command, settings, number of shards, or program version) or
    // repeats a shard, and a shard that no part holds, end the command with ExitCode::File and a
    // message that names the file (or the missing shard).
    explicit PartSet(std::span<const std::string> paths);

    // The parts in the order of their shards; their data is read as the merge goes on.
    std::vector<PartFile>& Parts() { return InOrder; }
    // What every part shares (the command, the model, the settings) is read from this one.
    const PartFile& Front() const { return InOrder.front(); }

private:
    std::vector<PartFile> InOrder;
};
