// Reading module files into memory of their own.
#include "reader/mapped_file.hpp"

#include "core/arena.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gamelayer {

namespace {

// The memory small files are read into, kept from one reading to the next: start-up reads
// dozens of files one after the other, and every page of fresh memory costs a fault when it is
// first written. Up to a size; a larger small file gets memory of its own.
struct ReadBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    bool in_use = false;
};
constexpr std::size_t kKeptBuffer = std::size_t{1} << 20;

ReadBuffer& read_buffer() {
    static ReadBuffer* b = new ReadBuffer();  // never destroyed: a reading may come after exit began
    return *b;
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& file) {
    // Without waiting: opening a FIFO (or a device) named like a module file would otherwise wait
    // for a writer; reading a regular file is not changed by it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    opened_ = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        ::close(fd);
        return;
    }
    regular_ = true;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) {
        ::close(fd);
        ok_ = true;
        return;
    }
    if (size < 2 * detail::kHugePage) {
        ReadBuffer& kept = read_buffer();
        if (!kept.in_use && size <= kKeptBuffer) {
            if (kept.capacity < size) {
                // In the huge pages the reading arenas cut their chunks from.
                const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(size, 64 << 10));
                char* more = nullptr;
                try {
                    more = detail::PageRoom<char>().allocate(capacity);
                } catch (const std::bad_alloc&) {
                    // no room: the file gets memory of its own below
                }
                if (more) {
                    if (kept.data) detail::PageRoom<char>().deallocate(kept.data, kept.capacity);
                    kept.data = more;
                    kept.capacity = capacity;
                }
            }
            if (kept.capacity >= size) {
                kept.in_use = true;
                data_ = kept.data;
                kept_ = true;
            }
        }
        if (!data_) data_ = static_cast<char*>(::operator new(size, std::nothrow));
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

// Pages of their own, so that the pages already read can go to the reading arena.
bool MappedFile::map_pages(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t span = (size + page - 1) / page * page;
    data_ = detail::map_huge_pages(span);
    if (!data_) return false;
    mapped_ = span;
    return true;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() noexcept {
    if (kept_)
        read_buffer().in_use = false;
    else if (heap_)
        ::operator delete(data_);
    else if (data_ && mapped_ > released_)
        ::munmap(data_ + released_, mapped_ - released_);  // the pages before were given away
    data_ = nullptr;
    size_ = mapped_ = released_ = 0;
    heap_ = kept_ = false;
}

void MappedFile::release_before(const char* at) {
    if (!data_ || heap_) return;
    // Whole huge pages only: giving away part of one would split it.
    const std::size_t upto = static_cast<std::size_t>(at - data_);
    const std::size_t end = upto / detail::kHugePage * detail::kHugePage;
    if (end <= released_) return;
    // The pages were filled once already: the reading arena takes them for what it builds next,
    // instead of asking the system for new ones it would have to clear.
    detail::arena_donate(data_ + released_, end - released_);
    released_ = end;
}

}  // namespace gamelayer
