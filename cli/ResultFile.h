#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

class TAtomicFile;
class TUserServices;

// Where a command writes its result: standard output, or the file named with -o. The file is
// replaced only once the whole result is written, so a run that fails half-way or a full disk leaves
// the previous file as it was.
class ResultFile {
public:
    // Opens the file at once, so that an unwritable place is reported before any long computation:
    // the program's message "The file could not be written..." through `services`, then a CliFailure
    // with ExitCode::File.
    ResultFile(const std::optional<std::string>& path, TUserServices& services);
    ~ResultFile();

    std::ostream& Stream();
    // Puts the result in place (or flushes standard output); a failure is reported as by the constructor.
    void Commit();

    // Flushes standard output; a failure to write it (a full device, a closed pipe) ends the command
    // with ExitCode::File and the system's reason.
    static void FinishStandardOutput();

private:
    // Reports the failure, with the system's reason `error` (errno; 0: none).
    [[noreturn]] void Fail(int error) const;

    std::string Path;
    TUserServices& Services;
    std::unique_ptr<TAtomicFile> File;
};
