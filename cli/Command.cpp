#include "Command.h"

#include <array>

std::span<const Command> Command::All()
{
    static const std::array<Command, 6> all = {InfoCommand,   NormalizeCommand, PredictCommand,
                                               ErrorsCommand, OptimizeCommand,  ConvertCommand};
    return all;
}
