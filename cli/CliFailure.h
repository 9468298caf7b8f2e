#pragma once

#include <stdexcept>
#include <string>

// Ends a command with an exit code (ExitCode) and, unless it is empty, a message of the tool's own
// for standard error. The program's own messages have already been shown through the user services
// when the message is empty.
class CliFailure : public std::runtime_error {
public:
    CliFailure(int exitCode, const std::string& message) : std::runtime_error(message), ExitCodeValue(exitCode) {}

    int Code() const { return ExitCodeValue; }

private:
    int ExitCodeValue;
};
