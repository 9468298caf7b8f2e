#pragma once

#include <optional>
#include <string>

// A regular file open for reading, closed with the object. Folders, devices and pipes are refused:
// they could block or never end.
class RegularFile {
public:
    // The regular file at `path`; nullopt when it is not a regular file or cannot be opened. errno
    // then tells why: the system's reason, EISDIR for a folder, 0 for another kind of file.
    static std::optional<RegularFile> Open(const std::string& path);

    RegularFile(RegularFile&& other) noexcept : Descriptor_(other.Descriptor_) { other.Descriptor_ = -1; }
    RegularFile& operator=(RegularFile&&) = delete;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int Descriptor() const { return Descriptor_; }

private:
    explicit RegularFile(int descriptor) : Descriptor_(descriptor) {}

    int Descriptor_;
};
