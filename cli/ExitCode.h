#pragma once

// What orvex-cli answers to the shell. Scripts branch on these numbers, so they never change.
namespace ExitCode {
inline constexpr int Success = 0;      // also when some results were N/A (a warning went to standard error)
inline constexpr int Usage = 1;        // unknown command or option, missing argument, value out of range
inline constexpr int File = 2;         // a file that cannot be read or written, is damaged or does not fit the model
inline constexpr int Computation = 3;  // a computation was refused or failed
}  // namespace ExitCode
