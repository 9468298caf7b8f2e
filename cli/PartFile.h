#pragma once

#include "ModelSettings.h"
#include "PartPayload.h"
#include "Shard.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The result of one shard of a run (errors, predict or scan with --shard K/N), which `merge` puts
// together with the other shards' into what one process would have written. Small, versioned and
// self-describing: lines of text that say what made the part and of what, then the rows as binary
// data, then a checksum over everything before it:
//
//   orvex-part 1                          the format and its version
//   program orvex-cli 1.23                the program that computed it
//   command errors                        errors, predict or scan
//   model /data/steel.orv                 the model file, with the hash of its bytes
//   model-hash 5c1f0e3a9d2b7c44
//   cases /data/new.csv                   predict only: the cases, with the hash of their bytes
//   cases-hash 0aa31c7e55d0f9b2
//   setting method dynamic                the settings the computation ran with, one a line
//   shard 2/7                             which shard of how many
//   first-row 44                          its rows (1-based), how many, and of how many in all
//   row-count 43
//   total-rows 300
//   results 0                             the engine's result codes (scan: one per coefficient)
//   layout ...                            what the data holds, in words
//   payload 10320                         the length of the data, which follows this line
//   <data>
//   end 91e0c2b77f3a5d18                  the hash of everything before "end"
//
// Paths are written with backslash escapes for backslashes and line ends. The hashes are the 64-bit
// FNV-1a of the bytes, in hex: they tell a changed or other file, or a damaged part, from the right
// one (any one changed byte changes the hash); they are no defence against a forgery.
class PartFile {
public:
    static constexpr int FormatVersion = 1;
    // "orvex-cli VERSION", this program: parts are merged only by the version that made them.
    static std::string ThisProgram();

    // The file it was read from.
    std::string Source;
    std::string Program = ThisProgram();
    std::string Command;
    std::string Model;
    std::string ModelHash;
    std::string Cases;
    std::string CasesHash;
    ModelSettings::Recorded Settings;
    Shard Part;
    long long FirstRow = 0;  // 0-based
    long long RowCount = 0;
    long long TotalRows = 0;
    std::vector<int> Results;
    std::string Layout;
    PartPayload Payload;

    // Records the file at `path` as the model: its absolute path and the hash of its bytes. A file
    // that cannot be read ends the command with ExitCode::File.
    void SetModel(const std::string& path);
    // Records the cases of predict: the file at `path` that held `contents`.
    void SetCases(const std::string& path, std::string_view contents);
    // The shard's rows among `total`.
    void SetRows(const Shard& shard, long long total);

    void Write(std::ostream& out) const;
    // Reads and checks the part file at `path`: a file that cannot be read, is no part file, of
    // another format version, truncated or damaged ends the command with ExitCode::File and a
    // message that names it.
    static PartFile Read(const std::string& path);

    // The 64-bit FNV-1a hash of `bytes`, as 16 hex digits.
    static std::string Hash(std::string_view bytes);
    // The hash of the bytes of the file at `path`; a file that cannot be read ends the command with
    // ExitCode::File.
    static std::string HashOfFile(const std::string& path);
};
