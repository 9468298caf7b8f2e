/*
 * Checks a K/N argument before building the pair from it, so that a shard from the command line
 * has a Count above zero for FirstRow and EndRow to divide by.
 */
#include "Shard.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include <cctype>

namespace {

// A whole number from 1 to Shard::MostShards written with digits only; 0 when `text` is none.
int count(std::string_view text)
{
    // Seven digits are enough for 1000000 and keep `value` below 10000000, so it cannot overflow
    // an int. Leading zeros count towards the seven.
    if (text.empty() || text.size() > 7)
        return 0;
    int value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        value = value * 10 + (c - '0');
    }
    return value <= Shard::MostShards ? value : 0;
}

}  // namespace

std::optional<Shard> Shard::FromCommandLine(const CommandLine& line)
{
    const std::optional<std::string> text = line.Text(Option.Name);
    if (!text)
        return std::nullopt;
    const std::size_t slash = text->find('/');
    // Only the first slash splits: "1/2/3" leaves "2/3" to count(), which refuses it.
    const int index = slash == std::string::npos ? 0 : count(std::string_view(*text).substr(0, slash));
    const int shards = slash == std::string::npos ? 0 : count(std::string_view(*text).substr(slash + 1));
    if (index < 1 || shards < 1 || index > shards)
        throw CliFailure(ExitCode::Usage, "--shard must be K/N, shard K of N counted from 1 (1 <= K <= N <= " +
                                              std::to_string(MostShards) + "), not '" + *text + "'");
    if (!line.Has("-o"))
        throw CliFailure(ExitCode::Usage, "--shard writes a part file: name it with -o PART");
    return Shard{index, shards};
}

void Shard::RefuseOption(std::string_view option)
{
    throw CliFailure(ExitCode::Usage, std::string(option) +
                                          " is merge's: a shard writes a part file, and merge writes the result");
}

std::string Shard::Text() const
{
    return std::to_string(Index) + "/" + std::to_string(Count);
}

long long Shard::FirstRow(long long total) const
{
    // Multiplying before dividing spreads the remainder: 10 rows in 3 shards start at 0, 3 and 6.
    return total * (Index - 1) / Count;
}

long long Shard::EndRow(long long total) const
{
    // The next shard's FirstRow is this same quotient, so ranges meet without a gap: shard 2 of 3
    // ends at 10 * 2 / 3 = 6.
    return total * Index / Count;
}
