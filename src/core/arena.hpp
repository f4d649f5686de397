// Memory for what the reading of one module text builds: tables and texts are taken from large
// chunks by moving a pointer, and a chunk is given back whole when the last object in it is freed.
// Objects made outside a reading come from the heap as before.
//
// An object knows its chunk by the number in its `chunk` field (0: the heap). A chunk stays while
// anything in it is alive, so a table kept across reloads or held by the host stays valid; it keeps
// its chunk's memory with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Built with AddressSanitizer: the layer's own allocators tell it what is free, or step aside.
#if defined(__SANITIZE_ADDRESS__)
#define GAMELAYER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAMELAYER_ASAN 1
#endif
#endif

namespace gamelayer::detail {

// The size of a huge page, the largest chunk of an arena.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// `size` bytes (a whole number of pages) of anonymous pages of their own, aligned to and asked for
// in huge pages, which the kernel fills far faster than small ones; null when mapping fails.
char* map_huge_pages(std::size_t size) noexcept;

// Opens an arena for as long as it lives. Scopes may nest; the innermost one is used.
class ArenaScope {
public:
    ArenaScope() noexcept;
    ~ArenaScope();
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;

private:
    friend void* arena_allocate(std::size_t, std::uint32_t&) noexcept;
    friend void arena_donate(char*, std::size_t) noexcept;
    // Adds the objects allocated in the open chunk since the last time to the chunk's count of live
    // ones. Until then the count may fall below them (objects freed meanwhile): no matter, an open
    // chunk is not given back.
    void settle() noexcept;
    [[gnu::noinline]] void* allocate_in_next(std::size_t size, std::uint32_t& chunk) noexcept;
    ArenaScope* outer_;
    char* spare_ = nullptr;  // pages given to the scope and not used yet: a list through their first word
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::uint32_t chunk_ = 0;     // the chunk being filled, 0 before the first
    std::uint32_t chunks_ = 0;    // how many this scope has taken: each one twice the one before
    std::uint32_t counted_later_ = 0;  // objects allocated in chunk_ and not yet in its count
};

// `size` bytes with the alignment of a pointer from the open arena, with the chunk's number in
// `chunk`; null when no arena is open, the size is large or no memory is left (the caller then uses
// the heap and keeps 0 as the chunk).
void* arena_allocate(std::size_t size, std::uint32_t& chunk) noexcept;
// Gives the open arena pages of their own that were mapped anonymously (`size` a multiple of
// kHugePage, aligned to it), whose bytes are no longer needed: they become chunks before new memory is asked
// for, and are unmapped once nothing in them is alive. Without an open arena they are unmapped now.
void arena_donate(char* pages, std::size_t size) noexcept;
// `size` bytes (at most half a huge page) cut from the huge pages the arenas' chunks come from, for
// memory that readings use beside their arenas; null when none can be had, and always built with
// AddressSanitizer (the heap's red zones then catch what runs past a buffer). give_pages takes them
// back, with the same size.
void* take_pages(std::size_t size) noexcept;
void give_pages(void* pages, std::size_t size) noexcept;
// An allocator that takes a block of 8 KB up to half a huge page from take_pages (none to be had is
// bad_alloc) and any other from the heap: for the buffers a reading grows as it goes, so that what
// it lets go of is cut again into the chunks of the readings after it.
template <class T>
struct PageRoom {
    using value_type = T;
    PageRoom() = default;
    template <class U>
    PageRoom(const PageRoom<U>&) noexcept {}
    static bool in_pages(std::size_t bytes) noexcept {
#ifdef GAMELAYER_ASAN
        (void)bytes;
        return false;  // the heap, whose red zones catch what runs past a buffer
#else
        return bytes >= (std::size_t{8} << 10) && bytes <= kHugePage / 2;
#endif
    }
    T* allocate(std::size_t n) {
        if (n > kHugePage / sizeof(T)) return static_cast<T*>(::operator new(n * sizeof(T)));
        const std::size_t bytes = n * sizeof(T);
        if (!in_pages(bytes)) return static_cast<T*>(::operator new(bytes));
        if (void* p = take_pages(bytes)) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n <= kHugePage / sizeof(T) && in_pages(n * sizeof(T)))
            give_pages(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    bool operator==(const PageRoom&) const noexcept { return true; }
};
// Whether `chunk` is the number of a reading arena's chunk in use.
bool arena_chunk(std::uint32_t chunk) noexcept;
// The object at `p` of chunk `chunk` is freed (`size`: the bytes at `p` no longer to be touched).
void arena_free(std::uint32_t chunk, void* p, std::size_t size) noexcept;

}  // namespace gamelayer::detail
