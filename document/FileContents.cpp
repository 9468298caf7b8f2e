#include "FileContents.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets errno for a file that is not a regular one and answers whether it is.
bool isRegularFile(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return true;
    errno = S_ISDIR(status.st_mode) ? EISDIR : 0;
    return false;
}

// The descriptor closed on every way out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor;
};

}  // namespace

std::optional<std::string> FileContents::Load(const std::string& path)
{
    // The kind is checked before the open, which may have effects of its own on a device, and again on
    // the open file, which may have been replaced in between. Opening does not block, so a FIFO put
    // there meanwhile is refused instead of waited on.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !isRegularFile(status))
        return std::nullopt;
    const OpenFile file(path);
    if (file.Descriptor < 0 || ::fstat(file.Descriptor, &status) != 0 || !isRegularFile(status))
        return std::nullopt;

    // One read of the size the file has, and more while it grows. A read error part way through ends
    // the copy early; the readers then find the file cut short and report it as damaged.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(2 * bytes.size());
        const ssize_t count = ::read(file.Descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count > 0)
            filled += static_cast<std::size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    bytes.resize(filled);
    return bytes;
}
