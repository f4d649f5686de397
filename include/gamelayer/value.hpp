// The value model of the layer: nothing, booleans, numbers, texts, tables and functions.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamelayer/error.hpp"

namespace gamelayer {

class Runtime;
class Value;
class Table;
class String;
class Function;

using Values = std::vector<Value>;
using NativeFn = std::function<Values(Runtime&, const Values&)>;

namespace detail {

struct RefCounted {
    mutable std::uint32_t refs = 0;
    // Where the object's memory is: 0 the heap, else a reading arena's chunk (for a pooled text, its
    // place in the pool instead: its memory is the pool's).
    std::uint32_t chunk = 0;
};

struct CycleCollector;

// Intrusive reference for the shared heap objects (String, Table, Function).
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    explicit Ref(T* p) noexcept : p_(p) { retain(); }
    Ref(const Ref& o) noexcept : p_(o.p_) { retain(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Ref() { release(); }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const noexcept { return p_; }
    // Gives up the reference without releasing it (the caller takes it over).
    T* detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool operator==(const Ref& o) const noexcept { return p_ == o.p_; }

private:
    void retain() noexcept {
        if (p_) ++p_->refs;
    }
    void release() noexcept {
        if (!p_) return;
        if (--p_->refs == 0)
            T::destroy(p_);
        else
            T::decremented(p_);
    }
    T* p_ = nullptr;
};

}  // namespace detail

using TableRef = detail::Ref<Table>;
using FunctionRef = detail::Ref<Function>;
using StringRef = detail::Ref<String>;

// Immutable bytes. Short texts are interned per thread, so equal short texts share one object;
// every short text a table holds as a key is interned.
class String : public detail::RefCounted {
public:
    static StringRef make(std::string_view bytes);
    // A text of its own, never pooled whatever its length: for a value read from a module text that
    // is not a key, where most such texts are met once. Equal to a pooled text with the same bytes;
    // a table that takes it as a key takes the pooled one instead.
    static StringRef make_unpooled(std::string_view bytes);
    std::string_view view() const noexcept { return {data_, size_}; }
    std::size_t size() const noexcept { return size_; }
    // The hash of its bytes (hash_bytes): a text of its own hashes them the first time it is asked.
    std::size_t hash() const noexcept { return hash_ != 0 ? hash_ : hash_now(); }
    bool interned() const noexcept { return interned_; }
    static void destroy(String* s) noexcept;
    static void decremented(String*) noexcept {}
    // The hash of a text's bytes (32 bits, seeded per process, never 0).
    static std::size_t hash_bytes(std::string_view bytes) noexcept;
    // The pooled text with these bytes, or null. Every key of up to 40 bytes is pooled, so a short
    // text that is not in the pool is the key of no table.
    static String* find_interned(std::string_view bytes, std::size_t hash) noexcept;
    static constexpr std::size_t kPooledLimit = 40;

private:
    String() = default;
    static StringRef made(std::string_view bytes, bool intern);
    std::size_t hash_now() const noexcept;
    mutable std::uint32_t hash_ = 0;  // 0 until known (no text's hash is 0)
    std::uint32_t size_ = 0;
    bool interned_ = false;
    char data_[1];  // size_ bytes follow, then a NUL
};

// The order of the kinds after Number follows the tags of Value.
enum class Type : std::uint8_t { Nil, Boolean, Number, Text, Table, Function };

const char* type_name(Type t) noexcept;

// One datum in 8 bytes: a double as it is, every other kind in the payload of a NaN pattern that
// no computed number uses (a NaN number is stored as the one canonical quiet NaN).
class Value {
public:
    Value() noexcept : bits_(kNil) {}
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool b) noexcept : bits_(kBool | static_cast<std::uint64_t>(b)) {}
    Value(double n) noexcept { set_number(n); }
    Value(int n) noexcept : Value(static_cast<double>(n)) {}
    Value(long n) noexcept : Value(static_cast<double>(n)) {}
    Value(long long n) noexcept : Value(static_cast<double>(n)) {}
    Value(unsigned n) noexcept : Value(static_cast<double>(n)) {}
    Value(unsigned long n) noexcept : Value(static_cast<double>(n)) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(std::string_view s);
    Value(StringRef s) noexcept;
    Value(TableRef t) noexcept;
    Value(FunctionRef f) noexcept;

    Value(const Value& o) noexcept : bits_(o.bits_) { retain(); }
    Value(Value&& o) noexcept : bits_(o.bits_) { o.bits_ = kNil; }
    Value& operator=(const Value& o) noexcept {
        Value tmp(o);
        swap(tmp);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        Value tmp(std::move(o));
        swap(tmp);
        return *this;
    }
    ~Value() {
        if (is_object()) release();
    }
    void swap(Value& o) noexcept { std::swap(bits_, o.bits_); }

    Type type() const noexcept {
        const std::uint64_t tag = bits_ >> 48;
        if (tag < kTagNil) return Type::Number;
        return static_cast<Type>(tag - kTagNil);
    }
    bool is_nil() const noexcept { return bits_ == kNil; }
    bool is_bool() const noexcept { return (bits_ >> 48) == kTagBool; }
    bool is_number() const noexcept { return (bits_ >> 48) < kTagNil; }
    bool is_text() const noexcept { return (bits_ >> 48) == kTagText; }
    bool is_table() const noexcept { return (bits_ >> 48) == kTagTable; }
    bool is_function() const noexcept { return (bits_ >> 48) == kTagFunction; }
    // Only nothing and false are false.
    bool truthy() const noexcept { return bits_ != kNil && bits_ != kBool; }

    bool boolean() const noexcept { return bits_ == (kBool | 1); }
    // The number, or 0 for any other kind.
    double number() const noexcept {
        if (!is_number()) return 0.0;
        double d;
        std::memcpy(&d, &bits_, sizeof d);
        return d;
    }
    // The text, or an empty view for any other kind.
    std::string_view text() const noexcept;
    std::string str() const { return std::string(text()); }
    // The table, or null for any other kind.
    Table* table() const noexcept { return is_table() ? reinterpret_cast<Table*>(bits_ & kPayload) : nullptr; }
    TableRef table_ref() const noexcept { return TableRef(table()); }
    Function* function() const noexcept { return is_function() ? reinterpret_cast<Function*>(bits_ & kPayload) : nullptr; }
    String* string_object() const noexcept { return is_text() ? reinterpret_cast<String*>(bits_ & kPayload) : nullptr; }

    // Whole number test: a finite number with no fraction.
    bool is_integer() const noexcept;

    // Raw equality: numbers by value, texts by bytes, tables and functions by identity.
    bool operator==(const Value& o) const noexcept;
    bool operator!=(const Value& o) const noexcept { return !(*this == o); }
    std::size_t hash() const noexcept;
    // Same kind and same bits: identity for objects, the same pattern for numbers.
    bool same_bits(const Value& o) const noexcept { return bits_ == o.bits_; }
    std::uint64_t bits() const noexcept { return bits_; }

private:
    static constexpr std::uint64_t kTagNil = 0xFFF9;  // the order follows Type
    static constexpr std::uint64_t kTagBool = 0xFFFA;
    static constexpr std::uint64_t kTagText = 0xFFFC;
    static constexpr std::uint64_t kTagTable = 0xFFFD;
    static constexpr std::uint64_t kTagFunction = 0xFFFE;
    static constexpr std::uint64_t kNil = kTagNil << 48;
    static constexpr std::uint64_t kBool = kTagBool << 48;
    static constexpr std::uint64_t kPayload = (std::uint64_t{1} << 48) - 1;
    // Objects are boxed by their address in the low 48 bits: the layer needs a 64-bit machine whose
    // user-space addresses fit in 48 bits. That holds on x86-64 and AArch64 as operating systems set
    // them up (with 5-level paging, Linux hands out higher addresses only to a program that asks for
    // them). set_object checks it in debug builds.
    static_assert(sizeof(void*) == 8, "values box object addresses in 48 bits of a 64-bit word");

    void set_number(double n) noexcept {
        if (n != n) {
            bits_ = 0x7FF8000000000000ull;  // the canonical NaN
        } else {
            std::memcpy(&bits_, &n, sizeof n);
        }
    }
    bool is_object() const noexcept { return (bits_ >> 48) >= kTagText; }
    void set_object(std::uint64_t tag, const void* p) noexcept {
        assert((reinterpret_cast<std::uintptr_t>(p) & ~kPayload) == 0 && "object address above 48 bits");
        bits_ = p ? (tag << 48) | reinterpret_cast<std::uintptr_t>(p) : kNil;
    }
    void retain() const noexcept {
        if (is_object()) ++reinterpret_cast<detail::RefCounted*>(bits_ & kPayload)->refs;
    }
    void release() noexcept;
    // Drops what the value holds and leaves its bits as they were, for storage that is not used
    // again (the entries of a table being emptied). A text that others hold too only loses a count.
    void drop() noexcept {
        if (!is_object()) return;
        auto* text = reinterpret_cast<detail::RefCounted*>(bits_ & kPayload);
        if ((bits_ >> 48) == kTagText && text->refs > 1)
            --text->refs;
        else
            release();
    }
    friend struct detail::CycleCollector;
    friend class Table;

    std::uint64_t bits_;
};

// A native function value. Host services and logic-module functions are both of this kind.
class Function : public detail::RefCounted {
public:
    static FunctionRef make(std::string name, NativeFn fn);
    const std::string& name() const noexcept { return name_; }
    // Counts the call's nesting in the runtime: a call nested deeper than Runtime::kMaxCallDepth is an
    // Error instead of a stack overflow.
    Values call(Runtime& rt, const Values& args) const;
    static void destroy(Function* f) noexcept { delete f; }
    static void decremented(Function*) noexcept {}

private:
    Function(std::string name, NativeFn fn) : name_(std::move(name)), fn_(std::move(fn)) {}
    std::string name_;
    NativeFn fn_;
};

namespace detail {
// Keys that many tables hold in one order (the rows of a module text): such a table keeps its values
// and a reference to them. Made once and never changed; freed with the last reference.
struct Shape {
    std::uint32_t refs = 0;
    std::uint32_t size = 0;
    Value* keys() noexcept { return reinterpret_cast<Value*>(this + 1); }
    const Value* keys() const noexcept { return reinterpret_cast<const Value*>(this + 1); }
};
}  // namespace detail

class TableShape;

// Keys are numbers or texts (any non-nil, non-NaN value is accepted; -0 is stored as 0).
// Walks follow insertion order; a key removed and stored again moves to the end.
class Table : public detail::RefCounted {
public:
    struct Entry {
        Value key;
        Value value;  // nil marks a removed entry
    };

    static TableRef make();
    // A table with room for `capacity` entries in the same allocation as the table itself.
    static TableRef make(std::size_t capacity);
    static void destroy(Table* t) noexcept;
    // A reference was dropped and others remain: the table may be part of a cycle nobody holds.
    static void decremented(Table* t) noexcept;

    // Raw access: no guard.
    Value get(const Value& key) const;
    Value get(std::string_view key) const;
    Value get(double key) const;
    Value get(int key) const { return get(static_cast<double>(key)); }
    Value get(const char* key) const { return get(std::string_view(key)); }
    Value get(const std::string& key) const { return get(std::string_view(key)); }
    // The table stored under `key` (null for any other value), without a reference of its own: for
    // a caller that knows nothing drops it while the pointer is in use. A reference taken and let go
    // would list the table for the cycle collector, which then looks through everything it holds.
    Table* table_at(const Value& key) const;
    // Storing nothing removes the key. A nil or NaN key is an Error.
    void set(const Value& key, Value value);
    bool has(const Value& key) const { return find(key) != npos; }
    // Appends a key the caller knows to be absent, with a value that is not nothing (no search).
    void append_absent(Value key, Value value);
    // A table of the `n` entries at `from`, whose keys the caller knows to be distinct (-0 made 0)
    // and whose values are not nothing. The entries are moved over whole: `from` is left holding
    // nothing. `tables`: whether a key or a value may be a table; a caller that knows there is none
    // passes false, and the cycle collector then does not look through the entries.
    static TableRef make_from(Entry* from, std::size_t n, bool tables = true);
    // Likewise for as many entries as the shape has keys, whose keys are the shape's in its order
    // or nothing: the table takes the values and shares the shape's keys (`from` is left holding
    // nothing). It keeps them shared while its values change; a key added or a change of its room
    // gives it keys of its own first.
    static TableRef make_shaped(const TableShape& shape, Entry* from, bool tables = true);

    // The first border: the largest n with 1..n all present.
    std::size_t length() const;
    // The number of keys present.
    std::size_t size() const noexcept { return live_; }
    bool empty() const noexcept { return live_ == 0; }
    void clear();

    // Walk in insertion order. The callback gets (key, value); the table may not change during the walk.
    template <class F>
    void for_each(F&& f) const {
        if (shaped_) {
            const Value* const keys = shape()->keys();
            const Value* const values = shaped_values();
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (!values[i].is_nil()) f(keys[i], values[i]);
            return;
        }
        for (const Entry& e : entries_)
            if (!e.value.is_nil()) f(e.key, e.value);
    }
    // Keys in insertion order (a snapshot).
    std::vector<Value> keys() const;
    // Keys in the sorted key order: numbers first, numerically, then texts bytewise, then others.
    std::vector<Value> sorted_keys() const;

    // The guard that refuses absent keys (acted on by Runtime::index and Runtime::set_index).
    bool guarded() const noexcept { return guarded_; }
    void set_guarded(bool g) noexcept { guarded_ = g; }
    // A table of the host's or of the store (Runtime::protect): module texts may not write into it.
    bool locked() const noexcept { return locked_; }
    void set_locked(bool l) noexcept { locked_ = l; }

    void reserve(std::size_t n);
    // Where the entry of a text key is, or npos: for a lookup kept across calls (Runtime::Resolved)
    // and checked again with holds_at before it is used.
    std::size_t position(std::string_view key) const { return find_text(key, String::hash_bytes(key)); }
    // The key of the entry at `pos` (nothing past the end).
    Value key_at(std::size_t pos) const { return pos < entries_.size() ? key_of(pos) : Value(); }
    // Whether the entry at `pos` holds exactly this key object and a value with these bits (an
    // object's bits are its address), not nothing. Keys are never repeated among the live entries, so
    // this is true exactly when a search for the key would still find that value there.
    bool holds_at(std::size_t pos, const Value& key, std::uint64_t value_bits) const noexcept {
        return pos < entries_.size() && key_of(pos).same_bits(key) && value_of(pos).bits() == value_bits &&
               !value_of(pos).is_nil();
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // A hint for a search for this number key to come: the place in the index where it starts is
    // fetched into the processor's cache meanwhile (a large table's index is mostly out of it).
    void prefetch(const Value& key) const noexcept;
    // How many slots of the index a search for the key looks at (0 for a table small enough to be
    // searched without one): how well the hash spreads the keys, for tests and benchmarks.
    std::size_t probes(const Value& key) const;
    ~Table();

private:
    Table() = default;
    // A table made with make_shaped keeps, in the room after its header, the shape's address and
    // then its values; entries_ then counts them (and is never grown, searched through an index or
    // walked as entries).
    detail::Shape* shape() const noexcept { return *reinterpret_cast<detail::Shape* const*>(entries_.begin()); }
    Value* shaped_values() const noexcept {
        return reinterpret_cast<Value*>(const_cast<Entry*>(entries_.begin())) + 1;
    }
    const Value& key_of(std::size_t i) const noexcept { return shaped_ ? shape()->keys()[i] : entries_[i].key; }
    const Value& value_of(std::size_t i) const noexcept { return shaped_ ? shaped_values()[i] : entries_[i].value; }
    Value& value_of(std::size_t i) noexcept { return shaped_ ? shaped_values()[i] : entries_[i].value; }
    // The first entry for which match(key, value) holds, or npos: the search without an index.
    template <class F>
    std::size_t linear_find(F&& match) const {
        if (shaped_) {
            const Value* const keys = shape()->keys();
            const Value* const values = shaped_values();
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (match(keys[i], values[i])) return i;
            return npos;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (match(entries_[i].key, entries_[i].value)) return i;
        return npos;
    }
    // Keys of its own in place of the shape's, in entries that can grow.
    void unshape();
    // Drops what the entries hold (the table is being freed) and leaves none.
    void drop_entries() noexcept;
    // Frees a table whose last reference was dropped (or, listed by the cycle collector, releases
    // what it holds and leaves its memory to the collector).
    static void free_dropped(Table* t) noexcept;
    std::size_t find(const Value& key) const;
    std::size_t find_text(std::string_view key, std::size_t hash) const;
    std::size_t find_number(double key) const;
    std::size_t find_number(double key, std::size_t hash) const;  // hash: the key's, used with an index
    std::size_t find_pooled(const String* key) const;
    static void pooled_key(Value& key);
    // A key as a table stores it: -0 as 0, a short text as the pooled one; NaN is an Error.
    static void stored_key(Value& key);
    void rebuild_index(std::size_t capacity);
    void index_insert(std::size_t entry);
    void index_insert(std::size_t entry, std::size_t hash);
    void index_appended(std::size_t hash);
    void drop_index() noexcept;
    std::size_t index_mask() const noexcept { return index_[-2]; }  // with an index only
    void compact();

    // The entries, in insertion order: first in room allocated with the table, then on the heap.
    class EntryArray {
    public:
        EntryArray() = default;
        EntryArray(const EntryArray&) = delete;
        EntryArray& operator=(const EntryArray&) = delete;
        ~EntryArray();
        void attach(Entry* room, std::size_t capacity) noexcept {
            data_ = room;
            capacity_ = static_cast<std::uint32_t>(capacity);
            owned_ = 0;
        }
        std::size_t size() const noexcept { return size_; }
        Entry& operator[](std::size_t i) noexcept { return data_[i]; }
        const Entry& operator[](std::size_t i) const noexcept { return data_[i]; }
        Entry* begin() noexcept { return data_; }
        Entry* end() noexcept { return data_ + size_; }
        const Entry* begin() const noexcept { return data_; }
        const Entry* end() const noexcept { return data_ + size_; }
        void reserve(std::size_t n) {
            if (n > capacity_) grow_to(n);
        }
        void push_back(Entry&& e) {
            if (size_ == capacity_) grow_to(capacity_ < 4 ? 4 : std::size_t{capacity_} * 2);
            new (data_ + size_) Entry(std::move(e));
            ++size_;
        }
        void shrink_to(std::size_t n) noexcept;
        // The first n entries of the room were filled in place (the array was empty).
        void filled(std::size_t n) noexcept { size_ = static_cast<std::uint32_t>(n); }
        // Takes over `size` entries at `heap` (room for `capacity`, from operator new) in place of
        // room whose content the caller has moved out or dropped.
        void adopt(Entry* heap, std::size_t size, std::size_t capacity) noexcept {
            if (owned_) ::operator delete(data_);
            data_ = heap;
            size_ = static_cast<std::uint32_t>(size);
            capacity_ = static_cast<std::uint32_t>(capacity);
            owned_ = 1;
        }
        std::vector<Entry> take();

    private:
        void grow_to(std::size_t n);
        Entry* data_ = nullptr;
        std::uint32_t size_ = 0;
        std::uint32_t capacity_ : 31 = 0;
        std::uint32_t owned_ : 1 = 1;  // whether data_ is on the heap (else the room after the table)
    };

    EntryArray entries_;
    // Open addressing into entries_ over a power of two of slots; none while the table is small.
    // The two words before the slots hold the mask of the slot numbers and a known border candidate
    // (1..it were present when it was computed). Once the table is dropped, the field links it into
    // the list of tables waiting to be freed.
    std::uint32_t* index_ = nullptr;
    std::uint32_t live_ = 0;
    bool guarded_ : 1 = false;
    bool locked_ : 1 = false;
    // Whether a table was ever stored in it as a key or a value: without one, the cycle collector
    // finds nothing to follow among its entries and does not look.
    bool holds_tables_ : 1 = false;
    bool shaped_ : 1 = false;  // made with make_shaped and not given keys of its own since
    std::uint8_t gc_color_ = 0;  // the cycle collector's colour of the table (see value.cpp)
    bool gc_buffered_ = false;   // in the collector's list of possible cycle roots
    friend struct detail::CycleCollector;
    friend class TableShape;
};

// Keys shared by the tables made with Table::make_shaped, held by reference.
class TableShape {
public:
    TableShape() noexcept = default;
    // The keys of these entries, in their order, which the caller knows to be distinct: texts
    // (pooled here) or numbers (-0 made 0); any other key, nothing or NaN is an Error.
    TableShape(const Table::Entry* entries, std::size_t n);
    TableShape(const TableShape& o) noexcept : s_(o.s_) {
        if (s_) ++s_->refs;
    }
    TableShape& operator=(TableShape o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~TableShape() { release(s_); }
    std::size_t size() const noexcept { return s_ ? s_->size : 0; }

private:
    friend class Table;
    static void release(detail::Shape* s) noexcept;
    detail::Shape* s_ = nullptr;
};

// Frees the tables that only refer to each other in cycles that nothing else holds. Reference
// counting frees everything else as soon as it is dropped; the runtime collects when a module has
// run and when it is destroyed.
void collect_cycles();

// Whether a table is met again inside itself: a cycle through table values reachable from `t`.
// Each table is looked into once, without recursion.
bool contains_itself(const Table& t);

// The deepest nesting of tables the module-text reader reads (a table in a table is depth 2). The
// printed and saved forms of a table refuse deeper tables, so whatever they write reads back.
inline constexpr int kMaxNesting = 200;
// The longest text a print or save of one table builds: tables that share sub-tables can stand for
// a text far larger than memory.
inline constexpr std::size_t kMaxWrittenText = std::size_t{32} << 20;

// The sorted key order of the layer as a comparison.
bool key_less(const Value& a, const Value& b) noexcept;

// The number form: %.14g, with -0 written "0".
std::string number_text(double n);
void append_number(std::string& out, double n);
// A number with enough digits to read back exactly (the save format's form for numbers %.14g would round).
std::string exact_number_text(double n);

// A value as a service line shows it: texts raw, numbers in the number form, nil/true/false, "table", "function".
std::string plain_text(const Value& v);
// A text as a quoted module-text literal. Backslash, double quote and line feed are escaped in both
// forms; the literal form (service and console lines) also writes every other control byte as an
// escape (TAB as \t, CR as \r, NUL as \0, ...), the save format a carriage return as \r, which would
// otherwise end the string on reading.
enum class QuoteForm { Literal, Saved };
void append_quoted(std::string& out, std::string_view s, QuoteForm form);
// A value as a module-text literal: texts quoted and escaped, tables inline in sorted key order, a
// table met again inside itself as {...}. A table nested deeper than kMaxNesting, or a text that
// would grow past kMaxWrittenText, is an Error.
std::string literal_text(const Value& v);
// Whether a text key can be written bare in module text (letters, digits, "_", no leading digit, not reserved).
bool is_plain_name(std::string_view s) noexcept;
// The reserved words of the module-text language ("and", "end", "nil", ...).
bool is_reserved_word(std::string_view s) noexcept;
// The store's dot rule: in a text every "." becomes "_"; other values pass unchanged.
Value undotted(const Value& v);

// Argument helpers for native functions: a missing argument is nothing.
inline const Value& arg(const Values& args, std::size_t i) {
    static const Value nil;
    return i < args.size() ? args[i] : nil;
}

}  // namespace gamelayer
