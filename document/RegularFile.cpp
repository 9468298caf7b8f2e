#include "RegularFile.h"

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

}  // namespace

std::optional<RegularFile> RegularFile::Open(const std::string& path)
{
    // The kind is checked before the open, which may have effects of its own on a device, and again on
    // the open file, which may have been replaced in between. Opening does not block, so a FIFO put
    // there meanwhile is refused instead of waited on.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !isRegularFile(status))
        return std::nullopt;
    RegularFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Descriptor_ < 0 || ::fstat(file.Descriptor_, &status) != 0 || !isRegularFile(status))
        return std::nullopt;  // errno stays: a close that succeeds leaves it alone
    return file;
}

RegularFile::~RegularFile()
{
    if (Descriptor_ >= 0)
        ::close(Descriptor_);
}
