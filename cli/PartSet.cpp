/*
 * Collects the part files of one run and makes sure that they belong together and are complete.
 * Each file is read, compared with the first one and checked against its own shard's row range
 * before it is kept. Sorting by shard index then puts the rows in run order and brings any gap to
 * light.
 */
#include "PartSet.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include <algorithm>
#include <unordered_map>

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& message)
{
    throw CliFailure(ExitCode::File, path + ": " + message);
}

std::string settingsText(const ModelSettings::Recorded& settings)
{
    std::string text;
    for (const auto& [name, value] : settings)
        text += (text.empty() ? "" : ", ") + name + " " + value;
    return text;
}

}  // namespace

// `paths` must not be empty, since the shard count is taken from the first part.
PartSet::PartSet(std::span<const std::string> paths)
{
    std::unordered_map<int, std::string> sourceOfShard;
    for (const std::string& path : paths) {
        PartFile part = PartFile::Read(path);
        if (part.Program != PartFile::ThisProgram())
            refuse(path, "made by " + part.Program + ", and this is " + PartFile::ThisProgram() +
                             ": the shards of a run are computed and merged by one version of the program");
        // Comparing with the first part is enough, as parts equal to it are equal to each other.
        // The references into InOrder end with this block, before push_back can move the elements.
        if (!InOrder.empty()) {
            const PartFile& first = InOrder.front();
            const std::string& firstPath = first.Source;
            if (part.Command != first.Command)
                refuse(path, "a part of '" + part.Command + "', and " + firstPath + " of '" + first.Command + "'");
            // The hashes decide and the paths serve the message, so shards computed from copies of
            // a model in different places can be merged.
            if (part.ModelHash != first.ModelHash)
                refuse(path, "a part of another model than " + firstPath + " (" + part.Model + ", " + first.Model + ")");
            if (part.CasesHash != first.CasesHash)
                refuse(path, "a part of other cases than " + firstPath + " (" + part.Cases + ", " + first.Cases + ")");
            if (part.Settings != first.Settings)
                refuse(path, "computed with other settings than " + firstPath + " (" + settingsText(part.Settings) +
                                 "; " + settingsText(first.Settings) + ")");
            if (part.Part.Count != first.Part.Count || part.TotalRows != first.TotalRows)
                refuse(path, "shard " + part.Part.Text() + " of " + std::to_string(part.TotalRows) + " rows, and " +
                                 firstPath + " shard " + first.Part.Text() + " of " +
                                 std::to_string(first.TotalRows) + ": not shards of one run");
        }
        if (part.FirstRow != part.Part.FirstRow(part.TotalRows) ||
            part.FirstRow + part.RowCount != part.Part.EndRow(part.TotalRows))
            refuse(path, "damaged: its rows are not those of shard " + part.Part.Text());
        // emplace leaves an existing entry alone, so `holder` names the file that brought this
        // shard first.
        if (const auto [holder, isNew] = sourceOfShard.emplace(part.Part.Index, path); !isNew)
            refuse(path, "shard " + part.Part.Text() + " again: " + holder->second + " holds it too");
        InOrder.push_back(std::move(part));
    }

    const int shards = InOrder.front().Part.Count;
    std::sort(InOrder.begin(), InOrder.end(),
              [](const PartFile& a, const PartFile& b) { return a.Part.Index < b.Part.Index; });
    // Indexes are distinct and sorted here, so the first position that differs is the missing
    // shard. With shards 1, 2 and 4 of 5, position 3 holds 4 and 3/5 is reported. The size test
    // comes first because it guards the element access when the last shards are missing.
    for (int k = 1; k <= shards; ++k)
        if (static_cast<std::size_t>(k) > InOrder.size() || InOrder[static_cast<std::size_t>(k) - 1].Part.Index != k)
            throw CliFailure(ExitCode::File, "shard " + std::to_string(k) + "/" + std::to_string(shards) +
                                                 " is missing: no part given holds it");
}
