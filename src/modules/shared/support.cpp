// What several modules know (see support.hpp).
#include "modules/shared/support.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace gamelayer::native {

// Binds modules to the runtime and gives them forgiving reads of its values. Registration walks a
// module's rows and defines each as a global or a table member. Reads through field give nothing
// instead of failing on a wrong type, so callers can chain them and test only the final result.
// Numeral parsing checks the whole syntax by hand before a value is computed. The event record and
// display texts are reached by calling host functions by name, so those functions must be defined
// before the helpers run.
void register_globals(Runtime& rt, std::span<const FunctionRow> rows) {
    for (const FunctionRow& row : rows) define_function(rt, row.name, row.fn);
}

Table& register_members(Runtime& rt, std::string_view table_name, std::span<const FunctionRow> rows) {
    Table& table = rt.global_table(table_name);
    // The overload taking a Table does the defining; the name goes along only for its messages.
    register_members(table, table_name, rows);
    return table;
}

void register_members(Table& table, std::string_view table_name, std::span<const FunctionRow> rows) {
    for (const FunctionRow& row : rows) define_member(table, table_name, row.name, row.fn);
}

Value field(const Value& t, const Value& key) {
    if (!t.is_table() || key.is_nil()) return Value();
    // NaN equals no key, itself included, so the answer is nothing without asking the table.
    if (key.is_number() && std::isnan(key.number())) return Value();
    return t.table()->get(key);
}

// A step that finds nothing leaves v nil, and every later step then stays nil, so a broken path
// needs no check of its own. An empty path gives t itself.
Value field(const Value& t, std::initializer_list<Value> path) {
    Value v = t;
    for (const Value& k : path) v = field(v, k);
    return v;
}

namespace {

bool blank(char c) { return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v'; }

// The -1 for other characters lets the scanning loops test for a digit and stop in one comparison.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal numeral after "0x": digits, an optional fraction, an optional binary exponent.
std::optional<double> hex_numeral(std::string_view s, std::size_t i, bool negative) {
    // All digits gather in one mantissa, and exponent records how far the point must move back.
    // For "0x1.8p1" the mantissa is 1 * 16 + 8 = 24 and the exponent -4 + 1 = -3, so the result is
    // 24 / 8 = 3.
    double mantissa = 0;
    int exponent = 0;
    bool any = false;
    for (; i < s.size() && hex_digit(s[i]) >= 0; ++i, any = true) mantissa = mantissa * 16 + hex_digit(s[i]);
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && hex_digit(s[i]) >= 0; ++i, any = true) {
            mantissa = mantissa * 16 + hex_digit(s[i]);
            exponent -= 4;
        }
    }
    // Rejects "0x" and "0x.", which have no digit on either side of the point.
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'p' || s[i] == 'P')) {
        ++i;
        int sign = 1;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        // e stops growing once it reaches 100000, so it stays below a million and cannot overflow,
        // while the loop still consumes the remaining digits for the end-of-text check.
        long e = 0;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
            if (e < 100000) e = e * 10 + (s[i] - '0');
        exponent += static_cast<int>(sign * e);
    }
    if (i != s.size()) return std::nullopt;
    const double v = std::ldexp(mantissa, exponent);
    return negative ? -v : v;
}

}  // namespace

// The sign is taken off first and applied last, so both numeral forms are parsed unsigned and "-0"
// keeps its negative zero.
std::optional<double> text_to_number(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        return hex_numeral(s, i + 2, negative);
    // Decimal: digits, optional fraction, optional exponent; at least one digit before the exponent.
    const std::size_t start = i;
    bool any = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, any = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, any = true;
    }
    // A lone "." or a bare exponent such as "e5" has no digit and is no number.
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    // Leftover characters make the whole text invalid: "12 3" gives nothing rather than 12.
    if (i != s.size()) return std::nullopt;
    // strtod needs a terminating zero, which a view does not promise, hence the copy. It would
    // also accept "inf" or stop early at stray characters, so it runs only after the checks above.
    const std::string copy(s.substr(start));
    const double v = std::strtod(copy.c_str(), nullptr);
    return negative ? -v : v;
}

std::optional<double> to_number(const Value& v) {
    if (v.is_number()) return v.number();
    if (v.is_text()) return text_to_number(v.text());
    return std::nullopt;
}

namespace event_record {

Value get(Runtime& rt, const Value& event, std::string_view key) {
    const Values r = rt.call("gdtolvik.get_sub_data", {Value(kModule), event, Value(kRecord), Value(key)});
    return arg(r, 0);
}

void set(Runtime& rt, const Value& event, std::string_view key, const Value& value) {
    rt.call("gdtolvik.set_sub_data", {Value(kModule), event, Value(kRecord), Value(key), value});
}

}  // namespace event_record

std::optional<std::string> text_form(const Value& v) {
    if (v.is_text()) return v.str();
    if (v.is_number()) return number_text(v.number());
    return std::nullopt;
}

// The key goes in front of args because text.get takes it as its first argument.
Value text(Runtime& rt, std::string_view key, std::initializer_list<Value> args) {
    Values a{Value(key)};
    a.insert(a.end(), args.begin(), args.end());
    return arg(rt.call("text.get", a), 0);
}

}  // namespace gamelayer::native
