// Values, texts (with the short-text pool) and tables.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <unordered_map>

#include <sys/mman.h>

#include "core/arena.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer {

// ---------------------------------------------------------------------------------------------
// Texts

namespace {


// The pool of short texts: open addressing with linear probing over two arrays, one byte per slot
// (free, a removed text's marker, or seven bits of the text's hash) and the texts' addresses. A
// probe reads the bytes, a ninth of the pool's memory and mostly in the processor's cache, and
// loads an address and its text only where the byte matches: a text met for the first time is
// placed with no load from the addresses. A pooled text keeps its slot in its `chunk` field (its
// memory is the text slots'), so removing it writes the slot's byte without a search. The markers go
// when the pool is next rebuilt, which happens when texts and markers together fill three quarters
// of it. A large pool's addresses are in huge pages, whose mappings the processor keeps in few
// entries of its address cache, as the probes of a large reading land all over them.
// It is never destroyed, so texts held in static storage may outlive main safely. The layer runs on
// one thread (the host's calling thread).
class Pool {
public:
    String* find(std::string_view bytes, std::size_t hash) const {
        if (size_ == 0) return nullptr;
        std::size_t unused;
        return probe(bytes, hash, unused);
    }
    // The pooled text with these bytes, or null with `at` set to the slot a text with them goes
    // into: for an insert_at with no other change to the pool in between. There is room for one
    // more text.
    String* find_for_insert(std::string_view bytes, std::size_t hash, std::size_t& at) {
        if ((count_ + removed_ + 1) * 4 > size_ * 3) rebuild();
        return probe(bytes, hash, at);
    }
    // `s` into the slot find_for_insert gave for its bytes.
    void insert_at(std::size_t at, String* s) {
        if (marks_[at] == kRemoved) --removed_;
        marks_[at] = mark_of(s->hash());
        texts_.texts[at] = s;
        s->chunk = static_cast<std::uint32_t>(at);
        ++count_;
    }
    void erase(String* s) {
        marks_[s->chunk] = kRemoved;
        --count_;
        ++removed_;
    }

private:
    // The text with these bytes, or null with `at` the first marker or free slot the probe met.
    String* probe(std::string_view bytes, std::size_t hash, std::size_t& at) const {
        const std::size_t mask = size_ - 1;
        const std::uint8_t mark = mark_of(hash);
        std::size_t marker = kNoSlot;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint8_t m = marks_[i];
            if (m == kFree) {
                at = marker != kNoSlot ? marker : i;
                return nullptr;
            }
            if (m == kRemoved) {
                if (marker == kNoSlot) marker = i;
                continue;
            }
            if (m != mark) continue;
            String* s = texts_.texts[i];
            if (s->hash() == hash && s->view() == bytes) return s;
        }
    }
    static constexpr std::uint8_t kFree = 0;
    static constexpr std::uint8_t kRemoved = 1;
    static constexpr std::size_t kNoSlot = ~std::size_t{0};
    // The hash's top seven bits (the slot comes from its low ones), with the top bit set.
    static std::uint8_t mark_of(std::size_t hash) noexcept {
        return static_cast<std::uint8_t>(0x80u | (static_cast<std::uint32_t>(hash) >> 25));
    }

    // Memory for the addresses of `slots` slots: huge pages of their own when it fills at least
    // one, else cut from the huge pages the reading arenas take their chunks from (a pool grows
    // through several sizes while start-up reads its first texts, and each would otherwise fault in
    // fresh pages of the heap).
    struct Room {
        String** texts = nullptr;
        std::size_t slots = 0;
        bool mapped = false;
        Room() = default;
        explicit Room(std::size_t n) : slots(n) {
            const std::size_t size = n * sizeof(String*);
            if (size >= detail::kHugePage && size % detail::kHugePage == 0) {
                texts = reinterpret_cast<String**>(detail::map_huge_pages(size));
                mapped = texts != nullptr;
            }
            if (!texts) texts = detail::PageRoom<String*>().allocate(n);
        }
        void free() noexcept {
            if (mapped)
                ::munmap(texts, slots * sizeof(String*));
            else
                detail::PageRoom<String*>().deallocate(texts, slots);
            texts = nullptr;
        }
    };

    // Start-up alone pools over ten thousand texts: the pool starts at a size that holds them,
    // instead of being rebuilt through every smaller one.
    static constexpr std::size_t kFirstSize = std::size_t{1} << 15;

    // Without the markers, twice as large when the texts alone fill half of it.
    void rebuild() {
        std::size_t size = std::max<std::size_t>(kFirstSize, size_);
        while ((count_ + 1) * 2 > size) size *= 2;
        auto marks = std::make_unique<std::uint8_t[]>(size);  // all free
        Room fresh(size);
        String** const texts = fresh.texts;
        const std::size_t mask = size - 1;
        constexpr std::size_t kAhead = 16;  // the texts a few slots on are fetched while these move
        for (std::size_t at = 0; at < size_; ++at) {
            if (at + kAhead < size_ && marks_[at + kAhead] >= 0x80u) __builtin_prefetch(texts_.texts[at + kAhead]);
            if (marks_[at] < 0x80u) continue;
            String* s = texts_.texts[at];
            std::size_t i = s->hash() & mask;
            while (marks[i] != kFree) i = (i + 1) & mask;
            marks[i] = marks_[at];
            texts[i] = s;
            s->chunk = static_cast<std::uint32_t>(i);
        }
        if (texts_.texts) texts_.free();
        texts_ = fresh;
        marks_ = std::move(marks);
        size_ = size;
        removed_ = 0;
    }
    Room texts_;
    std::unique_ptr<std::uint8_t[]> marks_;
    std::size_t size_ = 0;
    std::size_t count_ = 0;
    std::size_t removed_ = 0;
};

Pool& pool() {
    static Pool* p = new Pool();
    return *p;
}

// Memory for pooled texts (a header and at most 40 bytes): blocks cut into slots of 8-byte size
// classes, a freed slot kept for the next text of its class. Like the pool, it is never destroyed
// and keeps its blocks for reuse. Built with AddressSanitizer, texts come from the heap instead.
class TextSlots {
public:
    void* take(std::size_t bytes) {
        const std::size_t size_class = (bytes + 7) / 8;
        if (void* p = free_[size_class]) {
            free_[size_class] = *static_cast<void**>(p);
            return p;
        }
        const std::size_t size = size_class * 8;
        if (static_cast<std::size_t>(end_ - next_) < size) {
            // In the huge pages the reading arenas cut their chunks from (else on the heap).
            next_ = static_cast<char*>(detail::take_pages(kBlock));
            if (!next_) next_ = static_cast<char*>(::operator new(kBlock));
            end_ = next_ + kBlock;
        }
        void* p = next_;
        next_ += size;
        return p;
    }
    void give(void* p, std::size_t bytes) noexcept {
        const std::size_t size_class = (bytes + 7) / 8;
        *static_cast<void**>(p) = free_[size_class];
        free_[size_class] = p;
    }

private:
    static constexpr std::size_t kBlock = std::size_t{64} << 10;
    static constexpr std::size_t kClasses = (sizeof(String) + String::kPooledLimit + 7) / 8 + 1;
    void* free_[kClasses] = {};
    char* next_ = nullptr;
    char* end_ = nullptr;
};

TextSlots& text_slots() {
    static TextSlots* t = new TextSlots();
    return *t;
}

#ifdef GAMELAYER_ASAN
constexpr bool kTextSlots = false;
#else
constexpr bool kTextSlots = true;
#endif

// The first and last sizeof(Word) of `n` bytes (n at least that, at most twice), read before either
// is written: together they are all of them.
template <class Word>
inline void copy_ends(char* to, const char* from, std::size_t n) noexcept {
    Word first, last;
    std::memcpy(&first, from, sizeof(Word));
    std::memcpy(&last, from + n - sizeof(Word), sizeof(Word));
    std::memcpy(to, &first, sizeof(Word));
    std::memcpy(to + n - sizeof(Word), &last, sizeof(Word));
}
struct Bytes16 {
    char bytes[16];
};

// A text's bytes into its room: a short one (most are) in a few moves of fixed sizes, without a call.
inline void copy_bytes(char* to, std::string_view bytes) noexcept {
    const char* from = bytes.data();
    const std::size_t n = bytes.size();
    if (n > 48) {
        std::memcpy(to, from, n);
    } else if (n > 32) {
        std::memcpy(to, from, 16);
        copy_ends<Bytes16>(to + 16, from + 16, n - 16);
    } else if (n >= 16) {
        copy_ends<Bytes16>(to, from, n);
    } else if (n >= 8) {
        copy_ends<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        copy_ends<std::uint32_t>(to, from, n);
    } else if (n > 0) {
        const char first = from[0], middle = from[n / 2], last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    }
}

inline std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline std::uint64_t mix64(std::uint64_t a, std::uint64_t b) {
    const __uint128_t r = static_cast<__uint128_t>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

// The seed of every hash, drawn once per process before the first text or key is hashed: keys
// chosen in a module file to collide cannot know it, so their searches stay short.
std::uint64_t draw_hash_seed() noexcept {
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= reinterpret_cast<std::uintptr_t>(&seed);
    try {
        std::random_device device;
        seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // no random device: the clock and the stack address remain
    }
    return mix64(seed ^ 0x243F6A8885A308D3ull, 0x9E3779B97F4A7C15ull) | 1;
}

inline std::uint64_t hash_seed() noexcept {
    static const std::uint64_t seed = draw_hash_seed();
    return seed;
}

}  // namespace

std::size_t String::hash_bytes(std::string_view bytes) noexcept {
    // Sixteen bytes at a time, the two words multiplied together (128 bits, folded); the last
    // sixteen (or what there is) end it.
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    const std::uint64_t seed = hash_seed();
    // Both words of every product hold the seed: no bytes make a factor 0 without knowing it.
    const std::uint64_t first = seed ^ 0xA0761D6478BD642Full, last_first = seed ^ 0xE7037ED1A0B428DBull;
    std::uint64_t h = seed ^ (n * 0x9E3779B97F4A7C15ull);
    std::uint64_t a = 0, b = 0;
    if (n > 16) {
        const char* const last = p + n - 16;
        while (p < last) {
            h = mix64(load64(p) ^ first, load64(p + 8) ^ h);
            p += 16;
        }
        a = load64(last);
        b = load64(last + 8);
    } else if (n >= 8) {
        a = load64(p);
        b = load64(p + n - 8);
    } else if (n >= 4) {
        std::uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        a = x;
        b = y;
    } else if (n > 0) {
        a = static_cast<unsigned char>(p[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    const std::uint64_t x = mix64(mix64(a ^ last_first, b ^ h), 0x8EBC6AF09C88C6E3ull);
    const auto folded = static_cast<std::uint32_t>(x ^ (x >> 32));
    return folded != 0 ? folded : 1;  // 0 marks a text whose hash is not known yet
}

std::size_t String::hash_now() const noexcept {
    hash_ = static_cast<std::uint32_t>(hash_bytes(view()));
    return hash_;
}

String* String::find_interned(std::string_view bytes, std::size_t hash) noexcept {
    return pool().find(bytes, hash);
}

StringRef String::make(std::string_view bytes) { return made(bytes, bytes.size() <= String::kPooledLimit); }

StringRef String::make_unpooled(std::string_view bytes) { return made(bytes, false); }

StringRef String::made(std::string_view bytes, bool intern) {
    if (bytes.size() > 0xFFFFFFFFu) throw Error("text too long");
    // A text of its own is hashed when it is first asked for its hash: most never are.
    const std::size_t h = intern ? hash_bytes(bytes) : 0;
    std::size_t at = 0;
    if (intern) {
        if (String* found = pool().find_for_insert(bytes, h, at)) return StringRef(found);
    }
    // A pooled text is shared by whatever reads the same bytes later, across reloads: it lives in
    // the text slots, so that it keeps no reading arena's chunk alive. A longer text belongs to what
    // was read with it. A pooled text's `chunk` is its place in the pool, set as it goes in.
    std::uint32_t chunk = 0;
    void* mem = nullptr;
    if (intern && kTextSlots)
        mem = text_slots().take(sizeof(String) + bytes.size());
    else if (!intern)
        mem = detail::arena_allocate(sizeof(String) + bytes.size(), chunk);
    if (!mem) mem = ::operator new(sizeof(String) + bytes.size());
    String* s = new (mem) String();
    s->chunk = chunk;
    s->hash_ = static_cast<std::uint32_t>(h);
    s->size_ = static_cast<std::uint32_t>(bytes.size());
    copy_bytes(s->data_, bytes);
    s->data_[bytes.size()] = '\0';
    if (intern) {
        s->interned_ = true;
        pool().insert_at(at, s);
    }
    return StringRef(s);
}

void String::destroy(String* s) noexcept {
    const bool pooled = s->interned_;
    if (pooled) pool().erase(s);
    const std::uint32_t chunk = s->chunk;
    const std::size_t size = sizeof(String) + s->size_;
    s->~String();
    if (pooled && kTextSlots)
        text_slots().give(s, size);
    else if (!pooled && chunk)
        detail::arena_free(chunk, s, size);
    else
        ::operator delete(s);
}

// ---------------------------------------------------------------------------------------------
// Values

const char* type_name(Type t) noexcept {
    switch (t) {
        case Type::Nil: return "nil";
        case Type::Boolean: return "boolean";
        case Type::Number: return "number";
        case Type::Text: return "string";
        case Type::Table: return "table";
        case Type::Function: return "function";
    }
    return "?";
}

Value::Value(std::string_view s) : Value(String::make(s)) {}

// The reference handed in is taken over, not counted again.
Value::Value(StringRef s) noexcept { set_object(kTagText, s.detach()); }
Value::Value(TableRef t) noexcept { set_object(kTagTable, t.detach()); }
Value::Value(FunctionRef f) noexcept { set_object(kTagFunction, f.detach()); }

std::string_view Value::text() const noexcept {
    const String* s = string_object();
    return s ? s->view() : std::string_view();
}

void Value::release() noexcept {
    const std::uint64_t tag = bits_ >> 48;
    auto* obj = reinterpret_cast<detail::RefCounted*>(bits_ & kPayload);
    bits_ = kNil;
    if (--obj->refs != 0) {
        if (tag == kTagTable) Table::decremented(static_cast<Table*>(obj));
        return;
    }
    if (tag == kTagText)
        String::destroy(static_cast<String*>(obj));
    else if (tag == kTagTable)
        Table::destroy(static_cast<Table*>(obj));
    else
        Function::destroy(static_cast<Function*>(obj));
}

bool Value::is_integer() const noexcept {
    if (!is_number()) return false;
    const double n = number();
    return std::isfinite(n) && std::floor(n) == n;
}

bool Value::operator==(const Value& o) const noexcept {
    if (bits_ == o.bits_) return !(is_number() && number() != number());  // NaN is never equal
    if (is_number() && o.is_number()) return number() == o.number();   // 0 == -0
    if (is_text() && o.is_text()) {
        const String* a = string_object();
        const String* b = o.string_object();
        return !(a->interned() && b->interned()) && a->hash() == b->hash() && a->view() == b->view();
    }
    return false;
}

namespace {

inline std::size_t mix(std::uint64_t x) noexcept {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

// Number keys come from module files: the per-process seed goes in before a 128-bit multiply, so
// keys chosen to share the low bits of the hash cannot be computed in advance.
inline std::size_t seeded_mix(std::uint64_t x) noexcept {
    return static_cast<std::size_t>(mix64(x ^ hash_seed(), 0xA0761D6478BD642Full));
}

inline std::size_t number_hash(double n) noexcept {
    if (n == 0) return seeded_mix(0);  // 0 and -0 are one key
    if (n >= -9.2e18 && n <= 9.2e18) {
        const auto i = static_cast<std::int64_t>(n);
        if (static_cast<double>(i) == n) return seeded_mix(static_cast<std::uint64_t>(i));
    }
    return seeded_mix(std::bit_cast<std::uint64_t>(n) ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace

std::size_t Value::hash() const noexcept {
    switch (type()) {
        case Type::Nil: return 0;
        case Type::Boolean: return boolean() ? 0x51 : 0x52;
        case Type::Number: return number_hash(number());
        case Type::Text: return string_object()->hash();
        case Type::Table: return mix(bits_);
        case Type::Function: return mix(bits_);
    }
    return 0;
}

FunctionRef Function::make(std::string name, NativeFn fn) {
    return FunctionRef(new Function(std::move(name), std::move(fn)));
}

// ---------------------------------------------------------------------------------------------
// Tables

namespace {
constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
constexpr std::size_t kLinearLimit = 32;  // tables up to this many entries are searched without an index
constexpr std::size_t kMaxEntries = 0x7FFFFFF0u;
}  // namespace

Table::~Table() {
    drop_entries();
    drop_index();
}

void Table::drop_index() noexcept {
    if (index_) delete[] (index_ - 2);
    index_ = nullptr;
}

TableRef Table::make() { return make(0); }

static_assert(sizeof(Table) == 40, "a table's header is kept to five words: content has hundreds of thousands of them");

TableRef Table::make(std::size_t capacity) {
    if (capacity > kMaxEntries) throw Error("table overflow");
    static_assert(sizeof(Table) % alignof(Entry) == 0);
    std::uint32_t chunk = 0;
    void* mem = detail::arena_allocate(sizeof(Table) + capacity * sizeof(Entry), chunk);
    if (!mem) mem = ::operator new(sizeof(Table) + capacity * sizeof(Entry));
    Table* t = new (mem) Table();
    t->chunk = chunk;
    if (capacity) t->entries_.attach(reinterpret_cast<Entry*>(t + 1), capacity);
    return TableRef(t);
}

// ---------------------------------------------------------------------------------------------
// Cycle collection (synchronous trial deletion): a table whose count drops but stays above zero is
// kept in a list of possible roots. Collecting subtracts the references that tables in the graph
// below the roots hold on each other; what is left at zero is held only by such tables, and is
// freed unless a table held from outside reaches it. Functions are not looked into: a table that a
// function holds counts as held from outside.

// The colours of a table for the collector:
//   kBlack  in use (the state of every table outside a collection);
//   kGray   being looked into: the references from tables below the roots are subtracted;
//   kWhite  held only from inside the graph below the roots: garbage unless reached again;
//   kPurple listed as a possible root (its count dropped and stayed above zero);
//   kFreed  dropped while listed: its entries are released, its memory waits for the collector.
enum : std::uint8_t { kBlack = 0, kGray = 1, kWhite = 2, kPurple = 3, kFreed = 4 };

namespace detail {

struct CycleCollector {
    static std::vector<Table*>& roots() {
        static auto* r = new std::vector<Table*>();  // never destroyed, like the text pool
        return *r;
    }

    template <class F>
    static void children(Table* t, F&& f) {
        if (!t->holds_tables_) return;
        if (t->shaped_) {  // the shape's keys are texts and numbers
            const Value* const values = t->shaped_values();
            for (std::size_t i = 0; i < t->entries_.size(); ++i)
                if (Table* v = values[i].table()) f(v);
            return;
        }
        for (Table::Entry& e : t->entries_) {
            if (Table* k = e.key.table()) f(k);
            if (Table* v = e.value.table()) f(v);
        }
    }

    static void free_memory(Table* t) noexcept {
        const std::uint32_t chunk = t->chunk;
        t->~Table();
        if (chunk)
            arena_free(chunk, t, sizeof(Table));
        else
            ::operator delete(t);
    }

    static void mark_gray(Table* root, std::vector<Table*>& stack) {
        stack.push_back(root);
        while (!stack.empty()) {
            Table* t = stack.back();
            stack.pop_back();
            if (t->gc_color_ == kGray) continue;
            t->gc_color_ = kGray;
            children(t, [&](Table* c) {
                --c->refs;
                stack.push_back(c);
            });
        }
    }

    static void scan_black(Table* root, std::vector<Table*>& stack) {
        root->gc_color_ = kBlack;
        stack.push_back(root);
        while (!stack.empty()) {
            Table* t = stack.back();
            stack.pop_back();
            children(t, [&](Table* c) {
                ++c->refs;
                if (c->gc_color_ != kBlack) {
                    c->gc_color_ = kBlack;
                    stack.push_back(c);
                }
            });
        }
    }

    static void scan(Table* root, std::vector<Table*>& stack, std::vector<Table*>& black) {
        stack.push_back(root);
        while (!stack.empty()) {
            Table* t = stack.back();
            stack.pop_back();
            if (t->gc_color_ != kGray) continue;
            if (t->refs > 0) {
                scan_black(t, black);  // uses `black` as its own stack and leaves it empty
                continue;
            }
            t->gc_color_ = kWhite;
            children(t, [&](Table* c) { stack.push_back(c); });
        }
    }

    static void collect_white(Table* root, std::vector<Table*>& stack, std::vector<Table*>& garbage) {
        stack.push_back(root);
        while (!stack.empty()) {
            Table* t = stack.back();
            stack.pop_back();
            if (t->gc_color_ != kWhite || t->gc_buffered_) continue;
            t->gc_color_ = kBlack;
            children(t, [&](Table* c) { stack.push_back(c); });
            garbage.push_back(t);
        }
    }

    // Frees a table found garbage: the tables it holds are garbage too and are not counted down
    // (their counts no longer hold these references); texts and functions are released as usual.
    static void free_garbage(Table* t) noexcept {
        if (t->shaped_) {
            Value* const values = t->shaped_values();
            for (std::size_t i = 0; i < t->entries_.size(); ++i)
                if (values[i].is_table()) values[i].bits_ = Value().bits_;
        } else {
            for (Table::Entry& e : t->entries_) {
                if (e.key.is_table()) e.key.bits_ = Value().bits_;
                if (e.value.is_table()) e.value.bits_ = Value().bits_;
            }
        }
        free_memory(t);
    }

    static void collect() {
        std::vector<Table*>& list = roots();
        if (list.empty()) return;
        std::vector<Table*> candidates;
        candidates.swap(list);
        std::vector<Table*> stack, black, garbage;
        // Mark: the roots still purple are looked at; the others leave the list.
        std::size_t kept = 0;
        for (Table* t : candidates) {
            if (t->gc_color_ == kFreed) {
                free_memory(t);
            } else if (t->gc_color_ == kPurple) {
                candidates[kept++] = t;
                mark_gray(t, stack);
            } else {
                t->gc_buffered_ = false;  // reached from an earlier root, or taken up again since
            }
        }
        candidates.resize(kept);
        for (Table* t : candidates) scan(t, stack, black);
        for (Table* t : candidates) {
            t->gc_buffered_ = false;
            collect_white(t, stack, garbage);
        }
        for (Table* t : garbage) free_garbage(t);
    }
};

}  // namespace detail

void collect_cycles() {
    // Freeing garbage may drop further tables onto the list (through texts and functions): repeat
    // until nothing new is listed.
    while (!detail::CycleCollector::roots().empty()) detail::CycleCollector::collect();
}

void Table::decremented(Table* t) noexcept {
    // A table that holds no table is in no cycle: when a cycle through it is left to itself later,
    // the count that drops last is that of a table holding the next one, which is listed then. Most
    // drops are of such tables (a new table passed through init_table_safely before its rows).
    if (!t->holds_tables_) return;
    if (t->gc_color_ == kPurple || t->gc_color_ == kFreed) return;
    t->gc_color_ = kPurple;
    if (!t->gc_buffered_) {
        t->gc_buffered_ = true;
        try {
            detail::CycleCollector::roots().push_back(t);
        } catch (...) {
            t->gc_buffered_ = false;  // out of memory: the table is simply not a candidate
        }
    }
}

// Freeing a table releases what it holds, which may free the tables it held, and so on. Tables
// dropped while fewer than kFreedInPlace frees are under way are freed then and there, while what
// was just read of them is still in the processor's cache (a row and the tables in it); deeper down
// (a chain of tables each holding the next would recurse once per table) they wait in a list
// instead, linked through their `index_` field (a dropped table's index is given back first), and
// are freed once the outermost free is done: freeing never recurses deeper than that and needs no
// memory.
namespace {
constexpr int kFreedInPlace = 16;
}  // namespace

void Table::destroy(Table* t) noexcept {
    static Table* waiting = nullptr;
    static int freeing = 0;  // frees under way
    t->drop_index();
    if (freeing >= kFreedInPlace) {
        t->index_ = reinterpret_cast<std::uint32_t*>(waiting);
        waiting = t;
        return;
    }
    ++freeing;
    free_dropped(t);
    if (freeing == 1) {
        while (waiting) {
            Table* next = waiting;
            waiting = reinterpret_cast<Table*>(next->index_);
            next->index_ = nullptr;
            free_dropped(next);
        }
    }
    --freeing;
}

void Table::free_dropped(Table* t) noexcept {
    if (!t->gc_buffered_) {
        detail::CycleCollector::free_memory(t);
        return;
    }
    // Still in the list of possible roots: release what it holds now, free the memory when the
    // collector next walks the list.
    t->gc_color_ = kFreed;
    t->drop_entries();
    t->drop_index();
}

Table::EntryArray::~EntryArray() {
    shrink_to(0);
    if (owned_) ::operator delete(data_);
}

void Table::EntryArray::shrink_to(std::size_t n) noexcept {
    // Dropping a value never reaches this array (the table is no one's, so nothing that dropping
    // frees holds it), so its place and size are read once, not after every count written.
    Entry* const data = data_;
    const std::size_t size = size_;
    for (std::size_t i = n; i < size; ++i) {
        data[i].key.drop();
        data[i].value.drop();
    }
    if (n < size) size_ = static_cast<std::uint32_t>(n);
}

std::vector<Table::Entry> Table::EntryArray::take() {
    std::vector<Entry> out;
    out.reserve(size_);
    for (std::size_t i = 0; i < size_; ++i) out.push_back(std::move(data_[i]));
    shrink_to(0);
    return out;
}

void Table::EntryArray::grow_to(std::size_t n) {
    if (n > kMaxEntries) throw Error("table overflow");
    Entry* fresh = static_cast<Entry*>(::operator new(n * sizeof(Entry)));
    for (std::size_t i = 0; i < size_; ++i) {
        new (fresh + i) Entry(std::move(data_[i]));
        data_[i].~Entry();
    }
    if (owned_) ::operator delete(data_);
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(n);
    owned_ = 1;
}

TableShape::TableShape(const Table::Entry* entries, std::size_t n) {
    if (n > kMaxEntries) throw Error("table overflow");
    std::vector<Value> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Value key = entries[i].key;
        if (!key.is_number() && !key.is_text()) throw Error("a shared key is a text or a number");
        Table::stored_key(key);
        keys.push_back(std::move(key));
    }
    auto* shape = static_cast<detail::Shape*>(::operator new(sizeof(detail::Shape) + n * sizeof(Value)));
    shape->refs = 1;
    shape->size = static_cast<std::uint32_t>(n);
    for (std::size_t i = 0; i < n; ++i) new (shape->keys() + i) Value(std::move(keys[i]));
    s_ = shape;
}

void TableShape::release(detail::Shape* s) noexcept {
    if (!s || --s->refs != 0) return;
    for (std::size_t i = 0; i < s->size; ++i) s->keys()[i].~Value();
    ::operator delete(s);
}

TableRef Table::make_shaped(const TableShape& shape, Entry* from, bool tables) {
    const std::size_t n = shape.size();
    if (n > kLinearLimit) {
        // A larger table is searched through an index of its entries: they get the keys.
        for (std::size_t i = 0; i < n; ++i) from[i].key = shape.s_->keys()[i];
        return make_from(from, n, tables);
    }
    if (n == 0) return make(0);
    static_assert(sizeof(Table) % alignof(Value) == 0 && sizeof(Entry) == 2 * sizeof(Value));
    // Room for the shape's address and the values: as for entries, half as many.
    const std::size_t words = 1 + n;
    std::uint32_t chunk = 0;
    void* mem = detail::arena_allocate(sizeof(Table) + words * sizeof(Value), chunk);
    if (!mem) mem = ::operator new(sizeof(Table) + words * sizeof(Value));
    Table* t = new (mem) Table();
    t->chunk = chunk;
    TableRef ref(t);
    auto* const room = reinterpret_cast<detail::Shape**>(t + 1);
    *room = shape.s_;
    ++shape.s_->refs;
    t->entries_.attach(reinterpret_cast<Entry*>(room), n);
    t->entries_.filled(n);
    t->shaped_ = true;
    t->holds_tables_ = tables;
    Value* const values = t->shaped_values();
    // A value is its bits: moving it is copying them and leaving nothing behind.
    std::uint64_t keys = 0;
    for (std::size_t i = 0; i < n; ++i) {
        values[i].bits_ = from[i].value.bits_;
        from[i].value.bits_ = Value().bits_;
        keys |= from[i].key.bits_ ^ Value().bits_;
    }
    // Keys given (the shape's too): their counts go down, the shape holds them.
    if (keys != 0)
        for (std::size_t i = 0; i < n; ++i) {
            from[i].key.drop();
            from[i].key.bits_ = Value().bits_;
        }
    t->live_ = static_cast<std::uint32_t>(n);
    return ref;
}

void Table::unshape() {
    const std::size_t n = entries_.size();
    const std::size_t capacity = std::max<std::size_t>(4, n * 2);
    auto* const fresh = static_cast<Entry*>(::operator new(capacity * sizeof(Entry)));
    detail::Shape* const shape_of = shape();
    const Value* const keys = shape_of->keys();
    Value* const values = shaped_values();
    for (std::size_t i = 0; i < n; ++i) {
        new (&fresh[i].key) Value(keys[i]);
        std::memcpy(static_cast<void*>(&fresh[i].value), static_cast<const void*>(values + i), sizeof(Value));
    }
    shaped_ = false;
    entries_.adopt(fresh, n, capacity);  // the room after the header is not used again
    TableShape::release(shape_of);
}

void Table::drop_entries() noexcept {
    if (!shaped_) {
        entries_.shrink_to(0);
        return;
    }
    Value* const values = shaped_values();
    for (std::size_t i = 0; i < entries_.size(); ++i) values[i].drop();
    detail::Shape* const shape_of = shape();
    shaped_ = false;
    entries_.filled(0);
    TableShape::release(shape_of);
}

void Table::reserve(std::size_t n) {
    if (shaped_) unshape();
    entries_.reserve(n);
    if (n > kLinearLimit && (index_ ? index_mask() + 1 : 0) < n * 2) rebuild_index(std::bit_ceil(n * 2));
}

// A short text becomes a key as the pooled text with its bytes, which searches compare by address.
void Table::pooled_key(Value& key) {
    const String* s = key.string_object();
    if (s && !s->interned() && s->size() <= String::kPooledLimit) key = Value(String::make(s->view()));
}

// Short keys are pooled, so two short keys are equal exactly when they are one object: such keys are
// compared by identity (a short text of its own is searched for as the pooled one with its bytes).
// Long texts are compared by hash and bytes.
std::size_t Table::find_text(std::string_view key, std::size_t hash) const {
    if (key.size() <= String::kPooledLimit) {
        const String* pooled = String::find_interned(key, hash);
        return pooled ? find_pooled(pooled) : npos;
    }
    const auto match = [&](const Value& k, const Value& v) {
        const String* s = k.string_object();
        return s && !s->interned() && s->hash() == hash && s->view() == key && !v.is_nil();
    };
    if (index_ == nullptr) return linear_find(match);
    const std::size_t mask = index_mask();
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty) return npos;
        if (match(entries_[at].key, entries_[at].value)) return at;
    }
}

std::size_t Table::find_pooled(const String* key) const {
    if (index_ == nullptr)
        return linear_find([key](const Value& k, const Value& v) { return k.string_object() == key && !v.is_nil(); });
    const std::size_t mask = index_mask();
    for (std::size_t slot = key->hash() & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty) return npos;
        const Entry& e = entries_[at];
        if (e.key.string_object() == key && !e.value.is_nil()) return at;
    }
}

std::size_t Table::find_number(double key) const { return find_number(key, index_ ? number_hash(key) : 0); }

std::size_t Table::find_number(double key, std::size_t hash) const {
    if (index_ == nullptr)
        return linear_find([key](const Value& k, const Value& v) { return k.is_number() && k.number() == key && !v.is_nil(); });
    const std::size_t mask = index_mask();
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty) return npos;
        const Entry& e = entries_[at];
        if (e.key.is_number() && e.key.number() == key && !e.value.is_nil()) return at;
    }
}

std::size_t Table::find(const Value& key) const {
    switch (key.type()) {
        case Type::Nil: return npos;
        case Type::Number: return find_number(key.number());
        case Type::Text: {
            const String* s = key.string_object();
            if (s->interned()) return find_pooled(s);
            return find_text(s->view(), s->hash());
        }
        default: break;
    }
    const std::size_t h = key.hash();
    if (index_ == nullptr) return linear_find([&key](const Value& k, const Value& v) { return k == key && !v.is_nil(); });
    const std::size_t mask = index_mask();
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty) return npos;
        if (entries_[at].key == key && !entries_[at].value.is_nil()) return at;
    }
}

Value Table::get(const Value& key) const {
    const std::size_t at = find(key);
    return at == npos ? Value() : value_of(at);
}

Table* Table::table_at(const Value& key) const {
    const std::size_t at = find(key);
    return at == npos ? nullptr : value_of(at).table();
}

Value Table::get(std::string_view key) const {
    const std::size_t at = find_text(key, String::hash_bytes(key));
    return at == npos ? Value() : value_of(at);
}

Value Table::get(double key) const {
    const std::size_t at = find_number(key);
    return at == npos ? Value() : value_of(at);
}

void Table::index_insert(std::size_t entry) { index_insert(entry, entries_[entry].key.hash()); }

void Table::index_insert(std::size_t entry, std::size_t hash) {
    const std::size_t mask = index_mask();
    std::size_t slot = hash & mask;
    while (index_[slot] != kEmpty) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(entry);
}

void Table::rebuild_index(std::size_t capacity) {
    if (capacity > std::size_t{1} << 32) throw Error("table overflow");
    auto* fresh = new std::uint32_t[capacity + 2];
    fresh[0] = static_cast<std::uint32_t>(capacity - 1);
    fresh[1] = index_ ? index_[-1] : 0;  // the border candidate carries over
    std::fill(fresh + 2, fresh + 2 + capacity, kEmpty);
    drop_index();
    index_ = fresh + 2;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].value.is_nil()) index_insert(i);
}

// Keeps the index in step with the entry just appended, whose key has this hash when the table has
// an index (a reserved index exists before the table grows past the size searched without one).
void Table::index_appended(std::size_t hash) {
    if (index_) {
        if (entries_.size() * 2 > index_mask() + 1)
            rebuild_index(std::bit_ceil(entries_.size() * 2));
        else
            index_insert(entries_.size() - 1, hash);
    } else if (entries_.size() > kLinearLimit) {
        rebuild_index(std::bit_ceil(std::max<std::size_t>(entries_.size() * 2, 64)));
    }
}

void Table::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].value.is_nil()) continue;
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
    }
    entries_.shrink_to(out);
    if (entries_.size() <= kLinearLimit)
        drop_index();
    else
        rebuild_index(std::bit_ceil(entries_.size() * 2));
}

inline void Table::stored_key(Value& key) {
    if (key.is_number()) {
        const double n = key.number();
        if (std::isnan(n)) throw Error("table index is NaN");
        if (n == 0) key = Value(0.0);  // -0 is 0
    } else {
        pooled_key(key);
    }
}

void Table::set(const Value& key_in, Value value) {
    if (key_in.is_nil()) throw Error("table index is nil");
    Value key = key_in;
    stored_key(key);
    // With an index the key is hashed once, for the search and for the entry's slot.
    const std::size_t hash = index_ ? key.hash() : 0;
    const std::size_t at = key.is_number() ? find_number(key.number(), hash) : find(key);
    if (at != npos) {
        if (value.is_nil()) {
            value_of(at) = Value();
            --live_;
            if (index_ && key.is_number() && key.number() >= 1 && key.number() <= static_cast<double>(index_[-1]))
                index_[-1] = static_cast<std::uint32_t>(key.number()) - 1;
            if (entries_.size() > kLinearLimit && entries_.size() > 2 * live_ + 8) compact();
        } else {
            if (value.is_table()) holds_tables_ = true;
            value_of(at) = std::move(value);
        }
        return;
    }
    if (value.is_nil()) return;
    if (shaped_) unshape();
    if (entries_.size() >= kMaxEntries) throw Error("table overflow");
    if (key.is_table() || value.is_table()) holds_tables_ = true;
    entries_.push_back(Entry{std::move(key), std::move(value)});
    ++live_;
    index_appended(hash);
}

void Table::append_absent(Value key, Value value) {
    if (key.is_number() && key.number() == 0) key = Value(0.0);  // -0 is 0
    pooled_key(key);
    if (shaped_) unshape();
    if (entries_.size() >= kMaxEntries) throw Error("table overflow");
    const std::size_t hash = index_ ? key.hash() : 0;
    if (key.is_table() || value.is_table()) holds_tables_ = true;
    entries_.push_back(Entry{std::move(key), std::move(value)});
    ++live_;
    index_appended(hash);
}

TableRef Table::make_from(Entry* from, std::size_t n, bool tables) {
    TableRef t = make(n);
    if (n == 0) return t;
    t->holds_tables_ = tables;
    // A value is its bits: moving an entry is copying them and leaving nothing behind.
    std::memcpy(static_cast<void*>(t->entries_.begin()), static_cast<const void*>(from), n * sizeof(Entry));
    for (std::size_t i = 0; i < n; ++i) new (from + i) Entry();
    t->entries_.filled(n);
    t->live_ = static_cast<std::uint32_t>(n);
    if (n > kLinearLimit) t->rebuild_index(std::bit_ceil(std::max<std::size_t>(n * 2, 64)));
    return t;
}

void Table::clear() {
    // Move the entries out first: destroying a value may run code that looks at this table.
    if (shaped_) unshape();
    std::vector<Entry> old = entries_.take();
    drop_index();
    live_ = 0;
}

std::size_t Table::length() const {
    // A table with an index keeps the border found last as where the next search starts.
    std::size_t n = index_ ? index_[-1] : 0;
    while (find_number(static_cast<double>(n + 1)) != npos) ++n;
    if (index_) index_[-1] = static_cast<std::uint32_t>(n);
    return n;
}

std::size_t Table::probes(const Value& key) const {
    if (index_ == nullptr || key.is_nil()) return 0;
    const bool zero = key.is_number() && key.number() == 0;
    const std::size_t h = zero ? Value(0.0).hash() : key.hash();
    const std::size_t mask = index_mask();
    std::size_t count = 1;
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask, ++count) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty || (entries_[at].key == key && !entries_[at].value.is_nil())) return count;
    }
}

void Table::prefetch(const Value& key) const noexcept {
    if (index_ == nullptr || !key.is_number()) return;
    __builtin_prefetch(index_ + (number_hash(key.number()) & index_mask()));
}

std::vector<Value> Table::keys() const {
    std::vector<Value> out;
    out.reserve(live_);
    for_each([&out](const Value& k, const Value&) { out.push_back(k); });
    return out;
}

bool contains_itself(const Table& t) {
    // Depth-first over the table values: a table on the current path met again is a cycle; a table
    // whose walk has ended is not looked into again.
    enum class State : std::uint8_t { OnPath, Done };
    std::unordered_map<const Table*, State> seen;
    struct Frame {
        const Table* table;
        std::vector<const Table*> children;
        std::size_t next = 0;
    };
    const auto open = [&seen](const Table* table) {
        Frame f{table, {}};
        table->for_each([&f](const Value&, const Value& v) {
            if (v.is_table()) f.children.push_back(v.table());
        });
        seen[table] = State::OnPath;
        return f;
    };
    std::vector<Frame> path;
    path.push_back(open(&t));
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next == top.children.size()) {
            seen[top.table] = State::Done;
            path.pop_back();
            continue;
        }
        const Table* child = top.children[top.next++];
        const auto it = seen.find(child);
        if (it == seen.end()) {
            path.push_back(open(child));
        } else if (it->second == State::OnPath) {
            return true;
        }
    }
    return false;
}

bool key_less(const Value& a, const Value& b) noexcept {
    const bool an = a.is_number(), bn = b.is_number();
    if (an || bn) {
        if (an && bn) return a.number() < b.number();
        return an;  // a number comes before any other kind
    }
    const bool at = a.is_text(), bt = b.is_text();
    if (at && bt) return a.text() < b.text();  // bytewise: string_view compares as unsigned char
    if (at || bt) return at;
    return false;  // no fixed order between other kinds: the stable sort keeps insertion order
}

std::vector<Value> Table::sorted_keys() const {
    std::vector<Value> out = keys();
    std::stable_sort(out.begin(), out.end(), key_less);
    return out;
}

}  // namespace gamelayer
