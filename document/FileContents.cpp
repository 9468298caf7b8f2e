#include "FileContents.h"

#include "RegularFile.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> FileContents::Load(const std::string& path)
{
    const std::optional<RegularFile> file = RegularFile::Open(path);
    struct stat status {};
    if (!file || ::fstat(file->Descriptor(), &status) != 0)
        return std::nullopt;

    // One read of the size the file has, and more while it grows. A read error part way through ends
    // the copy early; the readers then find the file cut short and report it as damaged.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(2 * bytes.size());
        const ssize_t count = ::read(file->Descriptor(), bytes.data() + filled, bytes.size() - filled);
        if (count > 0)
            filled += static_cast<std::size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    bytes.resize(filled);
    return bytes;
}
