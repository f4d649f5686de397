// The value model of the layer: nothing, booleans, numbers, texts, tables and functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gamelayer {

class Runtime;
class Value;
class Table;
class String;
class Function;

// The one exception type of the layer. The message names where: file:line:column, a module path or a call.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

using Values = std::vector<Value>;
using NativeFn = std::function<Values(Runtime&, const Values&)>;

namespace detail {

struct RefCounted {
    mutable std::uint32_t refs = 0;
};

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
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool operator==(const Ref& o) const noexcept { return p_ == o.p_; }

private:
    void retain() noexcept {
        if (p_) ++p_->refs;
    }
    void release() noexcept {
        if (p_ && --p_->refs == 0) T::destroy(p_);
    }
    T* p_ = nullptr;
};

}  // namespace detail

using TableRef = detail::Ref<Table>;
using FunctionRef = detail::Ref<Function>;
using StringRef = detail::Ref<String>;

// Immutable bytes. Short texts are interned per thread, so equal short texts share one object.
class String : public detail::RefCounted {
public:
    static StringRef make(std::string_view bytes);
    std::string_view view() const noexcept { return {data_, size_}; }
    std::size_t size() const noexcept { return size_; }
    std::size_t hash() const noexcept { return hash_; }
    bool interned() const noexcept { return interned_; }
    static void destroy(String* s) noexcept;
    static std::size_t hash_bytes(std::string_view bytes) noexcept;

private:
    String() = default;
    std::size_t hash_ = 0;
    std::uint32_t size_ = 0;
    bool interned_ = false;
    char data_[1];  // size_ bytes follow, then a NUL
};

enum class Type : std::uint8_t { Nil, Boolean, Number, Text, Table, Function };

const char* type_name(Type t) noexcept;

class Value {
public:
    Value() noexcept : type_(Type::Nil) { u_.n = 0; }
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool b) noexcept : type_(Type::Boolean) { u_.b = b; }
    Value(double n) noexcept : type_(Type::Number) { u_.n = n; }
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

    Value(const Value& o) noexcept : type_(o.type_), u_(o.u_) { retain(); }
    Value(Value&& o) noexcept : type_(o.type_), u_(o.u_) { o.type_ = Type::Nil; }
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
    ~Value() { release(); }
    void swap(Value& o) noexcept {
        std::swap(type_, o.type_);
        std::swap(u_, o.u_);
    }

    Type type() const noexcept { return type_; }
    bool is_nil() const noexcept { return type_ == Type::Nil; }
    bool is_bool() const noexcept { return type_ == Type::Boolean; }
    bool is_number() const noexcept { return type_ == Type::Number; }
    bool is_text() const noexcept { return type_ == Type::Text; }
    bool is_table() const noexcept { return type_ == Type::Table; }
    bool is_function() const noexcept { return type_ == Type::Function; }
    // Only nothing and false are false.
    bool truthy() const noexcept { return !(type_ == Type::Nil || (type_ == Type::Boolean && !u_.b)); }

    bool boolean() const noexcept { return type_ == Type::Boolean && u_.b; }
    // The number, or 0 for any other kind.
    double number() const noexcept { return type_ == Type::Number ? u_.n : 0.0; }
    // The text, or an empty view for any other kind.
    std::string_view text() const noexcept { return type_ == Type::Text ? u_.s->view() : std::string_view(); }
    std::string str() const { return std::string(text()); }
    // The table, or null for any other kind.
    Table* table() const noexcept { return type_ == Type::Table ? u_.t : nullptr; }
    TableRef table_ref() const noexcept { return TableRef(table()); }
    Function* function() const noexcept { return type_ == Type::Function ? u_.f : nullptr; }
    String* string_object() const noexcept { return type_ == Type::Text ? u_.s : nullptr; }

    // Whole number test: a finite number with no fraction.
    bool is_integer() const noexcept;

    // Raw equality: numbers by value, texts by bytes, tables and functions by identity.
    bool operator==(const Value& o) const noexcept;
    bool operator!=(const Value& o) const noexcept { return !(*this == o); }
    std::size_t hash() const noexcept;

private:
    void retain() const noexcept;
    void release() noexcept;

    Type type_;
    union {
        bool b;
        double n;
        String* s;
        Table* t;
        Function* f;
    } u_;
};

// A native function value. Host services and logic-module functions are both of this kind.
class Function : public detail::RefCounted {
public:
    static FunctionRef make(std::string name, NativeFn fn);
    const std::string& name() const noexcept { return name_; }
    Values call(Runtime& rt, const Values& args) const { return fn_(rt, args); }
    static void destroy(Function* f) noexcept { delete f; }

private:
    Function(std::string name, NativeFn fn) : name_(std::move(name)), fn_(std::move(fn)) {}
    std::string name_;
    NativeFn fn_;
};

// Keys are numbers or texts (any non-nil, non-NaN value is accepted; -0 is stored as 0).
// Walks follow insertion order; a key removed and stored again moves to the end.
class Table : public detail::RefCounted {
public:
    struct Entry {
        Value key;
        Value value;  // nil marks a removed entry
    };

    static TableRef make();
    static void destroy(Table* t) noexcept { delete t; }

    // Raw access: no guard.
    Value get(const Value& key) const;
    Value get(std::string_view key) const;
    Value get(double key) const;
    Value get(int key) const { return get(static_cast<double>(key)); }
    Value get(const char* key) const { return get(std::string_view(key)); }
    // Storing nothing removes the key. A nil or NaN key is an Error.
    void set(const Value& key, Value value);
    bool has(const Value& key) const { return find(key) != npos; }

    // The first border: the largest n with 1..n all present.
    std::size_t length() const;
    // The number of keys present.
    std::size_t size() const noexcept { return live_; }
    bool empty() const noexcept { return live_ == 0; }
    void clear();

    // Walk in insertion order. The callback gets (key, value); the table may not change during the walk.
    template <class F>
    void for_each(F&& f) const {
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

    void reserve(std::size_t n);
    ~Table() = default;

private:
    Table() = default;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t find(const Value& key) const;
    std::size_t find_text(std::string_view key, std::size_t hash) const;
    std::size_t find_number(double key) const;
    void rebuild_index(std::size_t capacity);
    void index_insert(std::size_t entry);
    void compact();

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> index_;  // open addressing into entries_; empty when small
    std::size_t live_ = 0;
    mutable std::size_t border_ = 0;  // a known border candidate: 1..border_ were present when computed
    bool guarded_ = false;
};

// The sorted key order of the layer as a comparison.
bool key_less(const Value& a, const Value& b) noexcept;

// The number form: %.14g, with -0 written "0".
std::string number_text(double n);
void append_number(std::string& out, double n);
// A number with enough digits to read back exactly (the save format's form for numbers %.14g would round).
std::string exact_number_text(double n);

// A value as a service line shows it: texts raw, numbers in the number form, nil/true/false, "table", "function".
std::string plain_text(const Value& v);
// A value as a module-text literal: texts quoted and escaped, tables inline in sorted key order.
std::string literal_text(const Value& v);
// Whether a text key can be written bare in module text (letters, digits, "_", no leading digit, not reserved).
bool is_plain_name(std::string_view s) noexcept;

// Argument helpers for native functions: a missing argument is nothing.
inline const Value& arg(const Values& args, std::size_t i) {
    static const Value nil;
    return i < args.size() ? args[i] : nil;
}

}  // namespace gamelayer
