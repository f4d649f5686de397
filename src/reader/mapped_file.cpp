// Reading module files into memory of their own.
#include "reader/mapped_file.hpp"

#include "core/arena.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gamelayer {

MappedFile::MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        ::close(fd);
        return;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) {
        ::close(fd);
        ok_ = true;
        return;
    }
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (size < 2 * kHuge) {
        data_ = static_cast<char*>(::operator new(size, std::nothrow));
        if (!data_) {
            error_ = std::strerror(ENOMEM);
            ::close(fd);
            return;
        }
        heap_ = true;
    } else if (!map_pages(size)) {
        error_ = std::strerror(errno);
        ::close(fd);
        return;
    }
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data_ + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = std::strerror(errno);
            break;
        }
        if (n == 0) {
            error_ = "the file became shorter while it was read";
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got < size) return;
    size_ = size;
    ok_ = true;
}

// Anonymous pages, so that the pages already read can be given back with madvise; aligned to and
// asked for in huge pages, which the kernel fills far faster than small ones.
bool MappedFile::map_pages(std::size_t size) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t span = (size + page - 1) / page * page;
    const std::size_t room = span + kHuge;
    void* m = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return false;
    char* base = static_cast<char*>(m);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + kHuge - 1) & ~(kHuge - 1));
    if (aligned > base) ::munmap(base, static_cast<std::size_t>(aligned - base));
    if (base + room > aligned + span) ::munmap(aligned + span, static_cast<std::size_t>(base + room - (aligned + span)));
    data_ = aligned;
    mapped_ = span;
    ::madvise(data_, size, MADV_HUGEPAGE);
    return true;
}

MappedFile::~MappedFile() {
    if (heap_)
        ::operator delete(data_);
    else if (data_ && mapped_ > released_)
        ::munmap(data_ + released_, mapped_ - released_);  // the pages before were given away
}

void MappedFile::release_before(const char* at) {
    if (!data_ || heap_) return;
    // Whole huge pages only: giving back part of one would split it.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t upto = static_cast<std::size_t>(at - data_);
    const std::size_t end = upto / kHuge * kHuge;
    if (end <= released_) return;
    // The pages were filled once already: the reading arena takes them for what it builds next,
    // instead of asking the system for new ones it would have to clear.
    detail::arena_donate(data_ + released_, end - released_);
    released_ = end;
}

}  // namespace gamelayer
