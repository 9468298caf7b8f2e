#include "FileContents.h"

#include "RegularFile.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> FileContents::Load(const std::string& path)
{
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file)
        return std::nullopt;
    std::string bytes;
    Append(file->Descriptor(), bytes);
    return bytes;
}

void FileContents::Append(int descriptor, std::string& bytes)
{
    // One read of the size the file has, and more while it grows. A read error part way through ends
    // the copy early; the readers then find the file cut short and report it as damaged.
    struct stat status {};
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    const std::size_t expected = ::fstat(descriptor, &status) == 0 && status.st_size > at && at >= 0
                                     ? static_cast<std::size_t>(status.st_size - at)
                                     : 0;
    std::size_t filled = bytes.size();
    bytes.resize(filled + expected + 1);
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(2 * bytes.size());
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count > 0)
            filled += static_cast<std::size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    bytes.resize(filled);
}
