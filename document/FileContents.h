#pragma once

#include <optional>
#include <string>

// Whole files read into memory, for readers that check every count against what the file really
// holds (the model file's) and for files that are small. The text form of a model is read in blocks
// instead (BlockInput).
class FileContents {
public:
    // The bytes of the regular file at `path`; nullopt when it is not a regular file (a folder, a
    // device or a pipe, which could block or never end) or cannot be read. errno then tells why:
    // the system's reason, EISDIR for a folder, 0 for another kind of file.
    static std::optional<std::string> Load(const std::string& path);
    // What is left of the open file `descriptor`, after `bytes`.
    static void Append(int descriptor, std::string& bytes);
};
