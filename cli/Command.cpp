/*
 * Gathers the separately defined command records into one table, in the order the general help
 * shows them.
 */
#include "Command.h"

#include <array>

std::span<const Command> Command::All()
{
    // Static, because the returned span only points at the array, which must outlive the call.
    static const std::array<Command, 9> all = {InfoCommand,     NormalizeCommand, PredictCommand, ErrorsCommand,
                                               OptimizeCommand, ScanCommand,      MergeCommand,   ConvertCommand,
                                               ImportCommand};
    return all;
}
