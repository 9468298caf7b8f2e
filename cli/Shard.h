#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>
#include <string_view>

// One share of a computation that several processes split among them, each an ordinary run of
// orvex-cli on its own machine: shard Index of Count, counted from 1. A shard takes a contiguous
// range of the rows (model vectors, or cases), the ranges of all shards together taking every row
// once, in order.
struct Shard {
    int Index = 1;
    int Count = 1;

    // --shard K/N, which errors, predict and scan take.
    static constexpr OptionSpec Option{"--shard", true};
    // The largest number of shards: far more machines than anyone splits a run among.
    static constexpr int MostShards = 1000000;

    // The shard named with --shard; nullopt without it. Anything but two whole numbers with
    // 1 <= K <= N is a usage error, and so is a shard without -o PART, the part file it writes.
    static std::optional<Shard> FromCommandLine(const CommandLine& line);
    // The usage error for an option that chooses the form of a result, which a shard does not write.
    [[noreturn]] static void RefuseOption(std::string_view option);
    // "K/N".
    std::string Text() const;

    // The first row (0-based) of this shard among `total` rows, and the row after its last. Shard
    // sizes differ by one at most; with more shards than rows some shards are empty.
    long long FirstRow(long long total) const;
    long long EndRow(long long total) const;
};
