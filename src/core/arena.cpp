// The chunks of the reading arenas (see arena.hpp).
#include "core/arena.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#ifdef GAMELAYER_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace gamelayer::detail {

namespace {

constexpr std::size_t kFirstChunk = std::size_t{8} << 10;
constexpr std::size_t kLargestChunk = kHugePage;
constexpr std::size_t kLargestObject = std::size_t{16} << 10;

struct Chunk {
    char* base = nullptr;
    std::size_t size = 0;
    std::uint32_t live = 0;  // objects allocated and not yet freed (the open chunk's scope adds its own later)
    bool open = false;       // still being filled by a scope
    bool mapped = false;     // pages of its own (else cut from the slabs)
};

// Chunks smaller than a huge page are cut from huge pages taken for them, each halved as often as
// needed (a buddy system): the kernel fills a huge page in one go, far faster than as many small
// pages one fault at a time, and the dozens of small modules of start-up share a few of them. A
// chunk given back joins its other half when that is free too; one huge page found all free is kept
// for the chunks to come, another goes back to the system.
class Slabs {
public:
    // A chunk of kFirstChunk << order bytes (order below kWhole), or null when no memory is left.
    char* take(unsigned order) noexcept {
        unsigned k = order;
        while (k <= kWhole && free_[k].empty()) ++k;
        if (k > kWhole) {
            if (!add_page()) return nullptr;
            k = kWhole;
        }
        char* const block = free_[k].back();
        free_[k].pop_back();
        while (k > order) {  // the upper halves stay free
            --k;
            free_[k].push_back(block + (kFirstChunk << k));  // within the room reserved: never throws
        }
        return block;
    }

    void give(char* block, unsigned order) noexcept {
        while (order < kWhole) {
            char* const page = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(block) & ~(kHugePage - 1));
            char* const other = page + (static_cast<std::size_t>(block - page) ^ (kFirstChunk << order));
            std::vector<char*>& list = free_[order];
            const auto at = std::find(list.begin(), list.end(), other);
            if (at == list.end()) break;
            *at = list.back();
            list.pop_back();
            block = std::min(block, other);
            ++order;
        }
        if (order == kWhole && !free_[kWhole].empty()) {
            ::munmap(block, kHugePage);
            --pages_;
            return;
        }
        free_[order].push_back(block);
    }

private:
    static constexpr unsigned kWhole = 8;  // the order of a whole huge page

    // A huge page more, with room in every list for all the blocks it can be cut into first.
    bool add_page() noexcept {
        try {
            for (unsigned k = 0; k <= kWhole; ++k) free_[k].reserve((pages_ + 1) * (std::size_t{1} << (kWhole - k)));
        } catch (...) {
            return false;
        }
        char* const page = map_huge_pages(kHugePage);
        if (!page) return false;
        ++pages_;
        free_[kWhole].push_back(page);
        return true;
    }

    std::vector<char*> free_[kWhole + 1];  // the free blocks of each order
    std::size_t pages_ = 0;                // huge pages taken and not given back
};

// Like the text pool, the registry is never destroyed and belongs to the layer's one thread.
struct Registry {
    std::vector<Chunk> chunks{1};  // number 0 stands for the heap
    std::vector<std::uint32_t> unused;
    Slabs slabs;
};

// The scope allocations go to; a plain pointer, as every allocation of a reading looks at it.
ArenaScope* innermost = nullptr;

Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}

unsigned order_of(std::size_t size) noexcept { return static_cast<unsigned>(std::countr_zero(size / kFirstChunk)); }

// A chunk of `size` bytes (kFirstChunk doubled so many times): from the slabs below a huge page,
// else in pages of its own, aligned to and asked for in huge pages.
bool take_memory(Chunk& c, std::size_t size) noexcept {
    if (size < kLargestChunk) {
        c.base = registry().slabs.take(order_of(size));
        c.mapped = false;
    } else {
        c.base = map_huge_pages(size);
        c.mapped = true;
    }
    if (!c.base) return false;
    c.size = size;
    POISON(c.base, size);
    return true;
}

void give_back(std::uint32_t id) noexcept {
    Registry& r = registry();
    Chunk& c = r.chunks[id];
    UNPOISON(c.base, c.size);
    if (c.mapped)
        ::munmap(c.base, c.size);
    else
        r.slabs.give(c.base, order_of(c.size));
    c = Chunk{};
    try {
        r.unused.push_back(id);
    } catch (...) {
        // the number is simply not used again
    }
}

// A number for a chunk (its slot in the registry, left empty), or 0 when none can be had.
std::uint32_t free_number() noexcept {
    Registry& r = registry();
    try {
        if (r.unused.empty()) {
            if (r.chunks.size() >= 0xFFFFFFF0u) return 0;
            r.chunks.emplace_back();
            r.unused.push_back(static_cast<std::uint32_t>(r.chunks.size() - 1));
        }
    } catch (...) {
        return 0;
    }
    return r.unused.back();
}

// A new chunk's number, or 0 when none can be had.
std::uint32_t new_chunk(std::size_t size) noexcept {
    const std::uint32_t id = free_number();
    if (id == 0 || !take_memory(registry().chunks[id], size)) return 0;
    registry().unused.pop_back();
    registry().chunks[id].open = true;
    return id;
}

// Pages given by arena_donate as a chunk, or 0 when no number can be had (they are then unmapped).
std::uint32_t adopt_chunk(char* pages) noexcept {
    const std::uint32_t id = free_number();
    if (id == 0) {
        ::munmap(pages, kLargestChunk);
        return 0;
    }
    registry().unused.pop_back();
    Chunk& c = registry().chunks[id];
    c.base = pages;
    c.size = kLargestChunk;
    c.mapped = true;
    c.open = true;
    POISON(pages, kLargestChunk);
    return id;
}

// The first spare of a scope, taken off its list.
char* take_spare(char*& list) noexcept {
    char* pages = list;
    UNPOISON(pages, sizeof(char*));
    std::memcpy(&list, pages, sizeof(char*));
    return pages;
}

// The scope is done with the chunk: it goes when nothing in it is alive.
void close_chunk(std::uint32_t id) noexcept {
    if (id == 0) return;
    Chunk& c = registry().chunks[id];
    c.open = false;
    if (c.live == 0) give_back(id);
}

}  // namespace

char* map_huge_pages(std::size_t size) noexcept {
    const std::size_t room = size + kHugePage;
    void* m = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    char* base = static_cast<char*>(m);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1));
    if (aligned > base) ::munmap(base, static_cast<std::size_t>(aligned - base));
    if (base + room > aligned + size) ::munmap(aligned + size, static_cast<std::size_t>(base + room - (aligned + size)));
    ::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

ArenaScope::ArenaScope() noexcept : outer_(innermost) {
    registry();  // made before the first allocation looks at a chunk
    innermost = this;
}

ArenaScope::~ArenaScope() {
    settle();
    close_chunk(chunk_);
    while (spare_) ::munmap(take_spare(spare_), kLargestChunk);
    innermost = outer_;
}

void ArenaScope::settle() noexcept {
    if (chunk_ != 0) registry().chunks[chunk_].live += counted_later_;
    counted_later_ = 0;
}

void* arena_allocate(std::size_t size, std::uint32_t& chunk) noexcept {
    ArenaScope* scope = innermost;
    if (!scope || size > kLargestObject) return nullptr;
    size = (size + alignof(void*) - 1) & ~(alignof(void*) - 1);
    if (static_cast<std::size_t>(scope->end_ - scope->next_) < size) [[unlikely]] return scope->allocate_in_next(size, chunk);
    char* p = scope->next_;
    scope->next_ += size;
    UNPOISON(p, size);
    ++scope->counted_later_;
    chunk = scope->chunk_;
    return p;
}

// The open chunk has no room left for `size` bytes: the next one.
void* ArenaScope::allocate_in_next(std::size_t size, std::uint32_t& chunk) noexcept {
    const unsigned doublings = chunks_ < 8 ? chunks_ : 8;
    const std::size_t want = std::min(kFirstChunk << doublings, kLargestChunk);
    if (size > want / 4) return nullptr;  // large for the chunk it would start: the heap
    std::uint32_t id = 0;
    while (id == 0 && spare_) id = adopt_chunk(take_spare(spare_));
    if (id == 0) id = new_chunk(want);
    if (id == 0) return nullptr;
    settle();
    close_chunk(chunk_);
    ++chunks_;
    chunk_ = id;
    const Chunk& c = registry().chunks[id];
    next_ = c.base + size;
    end_ = c.base + c.size;
    UNPOISON(c.base, size);
    ++counted_later_;
    chunk = chunk_;
    return c.base;
}

void arena_donate(char* pages, std::size_t size) noexcept {
    ArenaScope* scope = innermost;
    if (!scope) {
        ::munmap(pages, size);
        return;
    }
    const std::size_t whole = size / kLargestChunk * kLargestChunk;
    if (whole < size) ::munmap(pages + whole, size - whole);
    for (std::size_t at = 0; at < whole; at += kLargestChunk) {
        char* piece = pages + at;
        UNPOISON(piece, sizeof(char*));
        std::memcpy(piece, &scope->spare_, sizeof(char*));
        POISON(piece, kLargestChunk);
        scope->spare_ = piece;
    }
}

void* take_pages(std::size_t size) noexcept {
#ifdef GAMELAYER_ASAN
    (void)size;
    return nullptr;
#else
    if (size == 0 || size > kHugePage / 2) return nullptr;
    return registry().slabs.take(order_of(std::bit_ceil(std::max(size, kFirstChunk))));
#endif
}

void give_pages(void* pages, std::size_t size) noexcept {
    registry().slabs.give(static_cast<char*>(pages), order_of(std::bit_ceil(std::max(size, kFirstChunk))));
}

bool arena_chunk(std::uint32_t chunk) noexcept {
    const Registry& r = registry();
    return chunk != 0 && chunk < r.chunks.size() && r.chunks[chunk].base != nullptr;
}

void arena_free(std::uint32_t chunk, void* p, std::size_t size) noexcept {
    POISON(p, size);
    Chunk& c = registry().chunks[chunk];
    if (--c.live == 0 && !c.open) give_back(chunk);
}

}  // namespace gamelayer::detail
