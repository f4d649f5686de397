// The number form and the textual forms of values (plain, literal).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gamelayer/value.hpp"

namespace gamelayer {

// Zero, whole numbers and everything else take separate routes, and the text is added after
// whatever out already holds. NaN and the infinities fail the range test below and reach the final
// printf form.
void append_number(std::string& out, double n) {
    if (n == 0) {  // 0 and -0
        out += '0';
        return;
    }
    // Whole numbers of up to 15 digits: plain digits without going through printf.
    if (n > -1e15 && n < 1e15) {
        // The range test before this cast keeps it defined, since converting a double that does
        // not fit a long long is undefined behaviour.
        const auto i = static_cast<long long>(n);
        // A fraction is lost in the cast, so 2.5 gives 2, compares unequal and falls through. The
        // limits admit at most 14 digits, where the result matches %.14g; 100000000000000 itself
        // goes on to printf and becomes 1e+14.
        if (static_cast<double>(i) == n && (i < 100000000000000LL && i > -100000000000000LL)) {
            char buf[24];
            char* end = buf + sizeof buf;
            char* p = end;
            // The digits are produced last first, so they fill buf from its end backwards. For
            // -42, u is 42, the loop stores '2' then '4', and the sign goes in front last.
            unsigned long long u = i < 0 ? 0ULL - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i);
            do {
                *--p = static_cast<char>('0' + u % 10);
                u /= 10;
            } while (u);
            if (i < 0) *--p = '-';
            out.append(p, end);
            return;
        }
    }
    char buf[40];
    // Rounding to 14 significant digits hides binary noise: 0.1 + 0.2 is written as 0.3. The
    // longest result, with sign, point and exponent, is well below 40 characters.
    const int len = std::snprintf(buf, sizeof buf, "%.14g", n);
    out.append(buf, static_cast<std::size_t>(len));
}

std::string number_text(double n) {
    std::string s;
    append_number(s, n);
    return s;
}

// Starts from the short form and adds digits only if reading it back gives another number. 0.1 +
// 0.2 fails as 0.3 with 14, 15 and 16 digits and ends as 0.30000000000000004 with 17, which is
// enough for any finite IEEE double.
std::string exact_number_text(double n) {
    std::string s = number_text(n);
    // NaN is unequal even to itself, so the read-back test could not succeed for it.
    if (!std::isfinite(n)) return s;
    if (std::strtod(s.c_str(), nullptr) == n) return s;
    char buf[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, n);
        if (std::strtod(buf, nullptr) == n) break;
    }
    return buf;
}

// Text comes back unquoted, and a table or function gives only its type name, so this does not
// recurse; append_literal is the form that walks into tables.
std::string plain_text(const Value& v) {
    switch (v.type()) {
        case Type::Nil: return "nil";
        case Type::Boolean: return v.boolean() ? "true" : "false";
        case Type::Number: return number_text(v.number());
        case Type::Text: return v.str();
        case Type::Table: return "table";
        case Type::Function: return "function";
    }
    return "";
}

// Both forms escape backslash, quote, newline and carriage return. They differ in tabs and the
// other control bytes, which only the Literal form escapes.
void append_quoted(std::string& out, std::string_view s, QuoteForm form) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\t':
                if (form == QuoteForm::Literal)
                    out += "\\t";
                else
                    out += c;
                break;
            case '\r': out += "\\r"; break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative and pass for a control byte. Bytes from 0x80 up are copied unchanged.
                if (form == QuoteForm::Literal && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    const auto b = static_cast<unsigned char>(c);
                    out += "\\x";
                    // High half first, always two digits: byte 0x1B gives 1 and 11, written as
                    // \x1B.
                    out += kHex[b >> 4];
                    out += kHex[b & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Switching on the length first leaves at most five comparisons. The match is case-sensitive, and
// a new word must go under the case for its own length.
bool is_reserved_word(std::string_view s) noexcept {
    switch (s.size()) {
        case 2: return s == "do" || s == "if" || s == "in" || s == "or";
        case 3: return s == "and" || s == "end" || s == "for" || s == "nil" || s == "not";
        case 4: return s == "else" || s == "goto" || s == "then" || s == "true";
        case 5: return s == "break" || s == "false" || s == "local" || s == "until" || s == "while";
        case 6: return s == "elseif" || s == "repeat" || s == "return";
        case 8: return s == "function";
        default: return false;
    }
}

// "a.b.c" becomes "a_b_c"; a value that is not text, or has no dot, is returned as it came.
// Distinct texts can end up equal, as "a.b" and "a_b" do.
Value undotted(const Value& v) {
    if (!v.is_text()) return v;
    const std::string_view s = v.text();
    if (s.find('.') == std::string_view::npos) return v;
    std::string out(s);
    for (char& c : out)
        if (c == '.') c = '_';
    return Value(out);
}

// Accepts ASCII letters, digits and underscore, with no digit first, independent of the locale.
// Reserved words are refused, so append_literal writes such a key as ["end"] rather than bare.
bool is_plain_name(std::string_view s) noexcept {
    if (s.empty()) return false;
    const auto alpha = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return !is_reserved_word(s);
}

namespace {


// Tables are written as they are walked, on the machine stack: at most kMaxNesting deep.
void append_literal(std::string& out, const Value& v, std::vector<const Table*>& open) {
    switch (v.type()) {
        case Type::Text: append_quoted(out, v.text(), QuoteForm::Literal); break;
        case Type::Table: {
            const Table* t = v.table();
            for (const Table* o : open)
                if (o == t) {
                    out += "{...}";
                    return;
                }
            if (open.size() >= static_cast<std::size_t>(kMaxNesting))
                throw Error("the table is nested deeper than " + std::to_string(kMaxNesting) + " tables and is not printed");
            // open holds only the tables on the path from the root to here. A table reached twice
            // side by side is therefore written out twice, and only one that contains itself
            // becomes {...}.
            open.push_back(t);
            out += '{';
            bool first = true;
            for (const Value& k : t->sorted_keys()) {
                if (!first) out += ", ";
                first = false;
                // A plain name stands bare and other keys go in brackets, as in {a = 1, [2] =
                // true, ["b c"] = 3}.
                if (k.is_text() && is_plain_name(k.text())) {
                    out += k.text();
                } else {
                    out += '[';
                    // A key may itself be a table, which then counts towards the nesting limit
                    // like a value.
                    append_literal(out, k, open);
                    out += ']';
                }
                out += " = ";
                append_literal(out, t->get(k), open);
            }
            out += '}';
            open.pop_back();
            break;
        }
        default: out += plain_text(v); break;
    }
    // Tested after a value has been appended, so out can pass the limit by that value before the
    // Error stops the walk.
    if (out.size() > kMaxWrittenText)
        throw Error("the printed table would be longer than " + std::to_string(kMaxWrittenText) + " bytes and is not printed");
}

}  // namespace

// out and open are local, so an Error from the walk discards the partial text and any entries left
// in open.
std::string literal_text(const Value& v) {
    std::string out;
    std::vector<const Table*> open;
    append_literal(out, v, open);
    return out;
}

}  // namespace gamelayer
