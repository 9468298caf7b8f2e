#pragma once

#include <optional>
#include <string>

// Whole files read into memory, for files that are small (part files, tables of cases). A model is
// read in blocks instead (BlockInput), however large it is.
class FileContents {
public:
    // The bytes of the regular file at `path`; nullopt when it is not a regular file (a folder, a
    // device or a pipe, which could block or never end) or cannot be read. errno then tells why:
    // the system's reason, EISDIR for a folder, 0 for another kind of file.
    static std::optional<std::string> Load(const std::string& path);
};
