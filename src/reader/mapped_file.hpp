// A module file mapped into memory, read-only. The pages already read can be given back as the
// reading goes on, so a large file never stays resident beside the tables built from it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace gamelayer {

class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file could not be opened or mapped (or is not a regular file).
    bool ok() const { return ok_; }
    std::string_view text() const { return {data_ ? data_ : "", size_}; }

    // Gives back the whole pages before `at` (a position in text()), keeping a margin for the
    // token being read; does nothing until enough has been read since the last time.
    void release_before(const char* at);

private:
    int fd_ = -1;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
    bool ok_ = false;
};

}  // namespace gamelayer
