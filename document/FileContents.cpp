#include "FileContents.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::optional<std::string> FileContents::Load(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    // A read error part way through ends the copy early; the readers then find the file cut short
    // and report it as damaged.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}
