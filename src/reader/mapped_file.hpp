// A module file read whole into memory of its own. A large file gets pages of its own, and the pages
// already read can be given back as the reading goes on, so it never stays resident beside the
// tables built from it; a small one is read into memory kept for the next one, which start-up's
// many small files reuse without touching fresh pages for each. The file is
// copied in with read(), not mapped: a file truncated or rewritten while it is being read cannot take
// away pages the reader is looking at.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace gamelayer {

class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file could not be opened or read whole (or is not a regular file); error() says why.
    bool ok() const { return ok_; }
    // Whether the file could be opened at all, and whether it is a regular file then (a module file
    // that is not one is taken to be absent).
    bool opened() const { return opened_; }
    bool regular() const { return regular_; }
    const std::string& error() const { return error_; }
    // The bytes as they were when the file was read.
    std::string_view text() const { return {data_ ? data_ : "", size_}; }

    // Gives the whole huge pages before `at` (a position in text() before which nothing is read
    // again) to the open reading arena, or back to the system; a file small enough for the heap
    // keeps its memory until the end.
    void release_before(const char* at);
    // Gives all the memory back now (the text is empty after it), as the destructor would.
    void release() noexcept;

private:
    bool map_pages(std::size_t size);
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
    std::size_t released_ = 0;
    bool heap_ = false;  // a small file, in memory of the heap or kept (nothing to give back early)
    bool kept_ = false;  // in the memory kept for the next small file
    bool ok_ = false;
    bool opened_ = false;
    bool regular_ = false;
    std::string error_;
};

}  // namespace gamelayer
