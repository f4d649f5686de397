// Values, texts (with the short-text pool) and tables.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

#include "gamelayer/value.hpp"

namespace gamelayer {

// ---------------------------------------------------------------------------------------------
// Texts

namespace {

constexpr std::size_t kInternLimit = 40;

struct PoolHash {
    using is_transparent = void;
    std::size_t operator()(const String* s) const noexcept { return s->hash(); }
    std::size_t operator()(std::string_view v) const noexcept { return String::hash_bytes(v); }
};
struct PoolEq {
    using is_transparent = void;
    bool operator()(const String* a, const String* b) const noexcept { return a == b; }
    bool operator()(std::string_view a, const String* b) const noexcept { return a == b->view(); }
    bool operator()(const String* a, std::string_view b) const noexcept { return a->view() == b; }
};
using Pool = std::unordered_set<String*, PoolHash, PoolEq>;

// The pool is never destroyed, so texts held in static storage may outlive main safely.
// The layer runs on one thread (the host's calling thread).
Pool& pool() {
    static Pool* p = new Pool();
    return *p;
}

}  // namespace

std::size_t String::hash_bytes(std::string_view bytes) noexcept {
    // FNV-1a, 64 bit.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

StringRef String::make(std::string_view bytes) {
    if (bytes.size() > 0xFFFFFFFFu) throw Error("text too long");
    const std::size_t h = hash_bytes(bytes);
    const bool intern = bytes.size() <= kInternLimit;
    if (intern) {
        Pool& p = pool();
        auto it = p.find(bytes);
        if (it != p.end()) return StringRef(*it);
    }
    void* mem = ::operator new(sizeof(String) + bytes.size());
    String* s = new (mem) String();
    s->hash_ = h;
    s->size_ = static_cast<std::uint32_t>(bytes.size());
    if (!bytes.empty()) std::memcpy(s->data_, bytes.data(), bytes.size());
    s->data_[bytes.size()] = '\0';
    if (intern) {
        s->interned_ = true;
        pool().insert(s);
    }
    return StringRef(s);
}

void String::destroy(String* s) noexcept {
    if (s->interned_) pool().erase(s);
    s->~String();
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

Value::Value(StringRef s) noexcept : type_(s ? Type::Text : Type::Nil) {
    u_.s = s.get();
    retain();
}
Value::Value(TableRef t) noexcept : type_(t ? Type::Table : Type::Nil) {
    u_.t = t.get();
    retain();
}
Value::Value(FunctionRef f) noexcept : type_(f ? Type::Function : Type::Nil) {
    u_.f = f.get();
    retain();
}

void Value::retain() const noexcept {
    switch (type_) {
        case Type::Text: ++u_.s->refs; break;
        case Type::Table: ++u_.t->refs; break;
        case Type::Function: ++u_.f->refs; break;
        default: break;
    }
}

void Value::release() noexcept {
    switch (type_) {
        case Type::Text:
            if (--u_.s->refs == 0) String::destroy(u_.s);
            break;
        case Type::Table:
            if (--u_.t->refs == 0) Table::destroy(u_.t);
            break;
        case Type::Function:
            if (--u_.f->refs == 0) Function::destroy(u_.f);
            break;
        default: break;
    }
    type_ = Type::Nil;
}

bool Value::is_integer() const noexcept {
    return type_ == Type::Number && std::isfinite(u_.n) && std::floor(u_.n) == u_.n;
}

bool Value::operator==(const Value& o) const noexcept {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Nil: return true;
        case Type::Boolean: return u_.b == o.u_.b;
        case Type::Number: return u_.n == o.u_.n;
        case Type::Text:
            return u_.s == o.u_.s ||
                   (!(u_.s->interned() && o.u_.s->interned()) && u_.s->hash() == o.u_.s->hash() &&
                    u_.s->view() == o.u_.s->view());
        case Type::Table: return u_.t == o.u_.t;
        case Type::Function: return u_.f == o.u_.f;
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

inline std::size_t number_hash(double n) noexcept {
    if (n == 0) return mix(0);  // 0 and -0 are one key
    if (n >= -9.2e18 && n <= 9.2e18) {
        const auto i = static_cast<std::int64_t>(n);
        if (static_cast<double>(i) == n) return mix(static_cast<std::uint64_t>(i));
    }
    return mix(std::bit_cast<std::uint64_t>(n) ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace

std::size_t Value::hash() const noexcept {
    switch (type_) {
        case Type::Nil: return 0;
        case Type::Boolean: return u_.b ? 0x51 : 0x52;
        case Type::Number: return number_hash(u_.n);
        case Type::Text: return u_.s->hash();
        case Type::Table: return mix(reinterpret_cast<std::uintptr_t>(u_.t));
        case Type::Function: return mix(reinterpret_cast<std::uintptr_t>(u_.f));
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
constexpr std::size_t kLinearLimit = 8;  // tables up to this many entries are searched without an index
}  // namespace

TableRef Table::make() { return TableRef(new Table()); }

void Table::reserve(std::size_t n) {
    entries_.reserve(n);
    if (n > kLinearLimit && index_.size() < n * 2) rebuild_index(std::bit_ceil(n * 2));
}

std::size_t Table::find_text(std::string_view key, std::size_t hash) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.key.is_text() && !e.value.is_nil() && e.key.string_object()->hash() == hash &&
                e.key.text() == key)
                return i;
        }
        return npos;
    }
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty) return npos;
        const Entry& e = entries_[at];
        if (e.key.is_text() && !e.value.is_nil() && e.key.string_object()->hash() == hash && e.key.text() == key)
            return at;
    }
}

std::size_t Table::find_number(double key) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.key.is_number() && e.key.number() == key && !e.value.is_nil()) return i;
        }
        return npos;
    }
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = number_hash(key) & mask;; slot = (slot + 1) & mask) {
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
        case Type::Text: return find_text(key.text(), key.string_object()->hash());
        default: break;
    }
    const std::size_t h = key.hash();
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == key && !entries_[i].value.is_nil()) return i;
        return npos;
    }
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index_[slot];
        if (at == kEmpty) return npos;
        if (entries_[at].key == key && !entries_[at].value.is_nil()) return at;
    }
}

Value Table::get(const Value& key) const {
    const std::size_t at = find(key);
    return at == npos ? Value() : entries_[at].value;
}

Value Table::get(std::string_view key) const {
    const std::size_t at = find_text(key, String::hash_bytes(key));
    return at == npos ? Value() : entries_[at].value;
}

Value Table::get(double key) const {
    const std::size_t at = find_number(key);
    return at == npos ? Value() : entries_[at].value;
}

void Table::index_insert(std::size_t entry) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = entries_[entry].key.hash() & mask;
    while (index_[slot] != kEmpty) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(entry);
}

void Table::rebuild_index(std::size_t capacity) {
    index_.assign(capacity, kEmpty);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].value.is_nil()) index_insert(i);
}

void Table::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].value.is_nil()) continue;
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
    }
    entries_.resize(out);
    if (entries_.size() <= kLinearLimit)
        index_.clear();
    else
        rebuild_index(std::bit_ceil(entries_.size() * 2));
}

void Table::set(const Value& key_in, Value value) {
    if (key_in.is_nil()) throw Error("table index is nil");
    Value key = key_in;
    if (key.is_number()) {
        const double n = key.number();
        if (std::isnan(n)) throw Error("table index is NaN");
        if (n == 0) key = Value(0.0);  // -0 is 0
    }
    const std::size_t at = find(key);
    if (at != npos) {
        if (value.is_nil()) {
            entries_[at].value = Value();
            --live_;
            if (key.is_number() && key.number() >= 1 && key.number() <= static_cast<double>(border_))
                border_ = static_cast<std::size_t>(key.number()) - 1;
            if (entries_.size() > kLinearLimit && entries_.size() > 2 * live_ + 8) compact();
        } else {
            entries_[at].value = std::move(value);
        }
        return;
    }
    if (value.is_nil()) return;
    if (entries_.size() >= 0xFFFFFFF0u) throw Error("table overflow");
    entries_.push_back(Entry{std::move(key), std::move(value)});
    ++live_;
    if (entries_.size() > kLinearLimit) {
        if (index_.empty() || entries_.size() * 2 > index_.size())
            rebuild_index(std::bit_ceil(std::max<std::size_t>(entries_.size() * 2, 32)));
        else
            index_insert(entries_.size() - 1);
    }
}

void Table::clear() {
    // Move the entries out first: destroying a value may run code that looks at this table.
    std::vector<Entry> old;
    old.swap(entries_);
    index_.clear();
    live_ = 0;
    border_ = 0;
}

std::size_t Table::length() const {
    std::size_t n = border_;
    while (find_number(static_cast<double>(n + 1)) != npos) ++n;
    border_ = n;
    return n;
}

std::vector<Value> Table::keys() const {
    std::vector<Value> out;
    out.reserve(live_);
    for (const Entry& e : entries_)
        if (!e.value.is_nil()) out.push_back(e.key);
    return out;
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
