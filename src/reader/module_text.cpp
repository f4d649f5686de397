// The module-text reader and runner.
//
// A module text is read whole into a program before any statement runs, so a text with a syntax
// error changes nothing. Table constructors made only of literals are built while reading; a
// constructor that holds a global reference or one of the three allowed calls keeps the rest of
// its fields for the run.
#include "reader/module_text.hpp"

#include "reader/mapped_file.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace gamelayer {

namespace {

constexpr int kMaxDepth = 200;

enum class Tok : std::uint8_t { Eof, Name, Text, Number, Punct };

struct Token {
    Tok kind = Tok::Eof;
    char punct = 0;
    std::uint32_t line = 1, col = 1;
    const char* begin = nullptr;
    const char* end = nullptr;
    double number = 0;
    StringRef text;
};

// Character classes for the fast scans.
enum : std::uint8_t { kNameStart = 1, kNameChar = 2, kDigit = 4, kBlank = 8, kStringStop = 16 };
constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> c{};
    for (int i = 'a'; i <= 'z'; ++i) c[static_cast<std::size_t>(i)] = kNameStart | kNameChar;
    for (int i = 'A'; i <= 'Z'; ++i) c[static_cast<std::size_t>(i)] = kNameStart | kNameChar;
    c['_'] = kNameStart | kNameChar;
    for (int i = '0'; i <= '9'; ++i) c[static_cast<std::size_t>(i)] = kNameChar | kDigit;
    c[' '] = c['\t'] = kBlank;
    c['"'] = c['\''] = c['\\'] = c['\n'] = c['\r'] = kStringStop;
    return c;
}
constexpr std::array<std::uint8_t, 256> kClass = make_classes();
inline std::uint8_t cls(char c) { return kClass[static_cast<unsigned char>(c)]; }

bool is_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_name_char(unsigned char c) { return is_name_start(c) || is_digit(c); }
bool is_hex(unsigned char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hex_value(unsigned char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool is_reserved(std::string_view s) {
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

class Lexer {
public:
    Lexer(std::string_view text, std::string_view chunk, std::uint32_t first_line = 1)
        : chunk_(chunk), p_(text.data()), end_(text.data() + text.size()), line_start_(text.data()), line_(first_line) {
        // A first line starting with "#" is skipped, as stock interpreters do.
        if (p_ < end_ && *p_ == '#')
            while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
    }

    [[noreturn]] void fail(std::uint32_t line, std::uint32_t col, const std::string& what) const {
        throw Error(std::string(chunk_) + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
    }
    [[noreturn]] void fail_here(const std::string& what) const { fail(line_, column(p_), what); }

    std::uint32_t column(const char* at) const { return static_cast<std::uint32_t>(at - line_start_) + 1; }
    std::string_view chunk() const { return chunk_; }
    const char* position() const { return p_; }

    struct State {
        const char* p;
        const char* line_start;
        std::uint32_t line;
    };
    State save() const { return {p_, line_start_, line_}; }
    void restore(const State& s) {
        p_ = s.p;
        line_start_ = s.line_start;
        line_ = s.line;
    }

    void next(Token& t) {
        skip_space_and_comments();
        t.line = line_;
        t.col = column(p_);
        t.begin = p_;
        t.text = StringRef();
        if (p_ >= end_) {
            t.kind = Tok::Eof;
            t.end = p_;
            return;
        }
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (is_name_start(c)) {
            while (p_ < end_ && (cls(*p_) & kNameChar)) ++p_;
            t.kind = Tok::Name;
        } else if (is_digit(c) || (c == '.' && p_ + 1 < end_ && is_digit(static_cast<unsigned char>(p_[1])))) {
            t.kind = Tok::Number;
            t.number = read_number(t);
        } else if (c == '"' || c == '\'') {
            t.kind = Tok::Text;
            t.text = read_short_string(t);
        } else if (c == '[' && p_ + 1 < end_ && (p_[1] == '[' || p_[1] == '=')) {
            t.kind = Tok::Text;
            t.text = read_long_string(t, "string");
        } else {
            switch (c) {
                case '=':
                    if (p_ + 1 < end_ && p_[1] == '=') fail(t.line, t.col, "unexpected symbol near '=='");
                    [[fallthrough]];
                case '{': case '}': case '[': case ']': case '(': case ')': case ',': case ';': case '-':
                    t.kind = Tok::Punct;
                    t.punct = static_cast<char>(c);
                    ++p_;
                    break;
                case '.':
                    if (p_ + 1 < end_ && p_[1] == '.') fail(t.line, t.col, "unexpected symbol near '..'");
                    t.kind = Tok::Punct;
                    t.punct = '.';
                    ++p_;
                    break;
                default: fail(t.line, t.col, "unexpected symbol near " + describe_char(c));
            }
        }
        t.end = p_;
    }

    static std::string describe(const Token& t) {
        if (t.kind == Tok::Eof) return "<eof>";
        std::string s(t.begin, static_cast<std::size_t>(std::min<std::ptrdiff_t>(t.end - t.begin, 40)));
        for (char& ch : s)
            if (ch == '\n' || ch == '\r') ch = ' ';
        return "'" + s + "'";
    }

private:
    static std::string describe_char(unsigned char c) {
        if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
        static const char* digits = "0123456789abcdef";
        return std::string("byte 0x") + digits[c >> 4] + digits[c & 15];
    }

    void newline() {
        // \n, \r, \r\n and \n\r each end one line.
        const char c = *p_++;
        if (p_ < end_ && (*p_ == '\n' || *p_ == '\r') && *p_ != c) ++p_;
        ++line_;
        line_start_ = p_;
    }

    void skip_space_and_comments() {
        for (;;) {
            while (p_ < end_) {
                const char c = *p_;
                if (c == ' ' || c == '\t' || c == '\f' || c == '\v')
                    ++p_;
                else if (c == '\n' || c == '\r')
                    newline();
                else
                    break;
            }
            if (p_ + 1 < end_ && p_[0] == '-' && p_[1] == '-') {
                p_ += 2;
                if (p_ < end_ && *p_ == '[') {
                    const State s = save();
                    int level = 0;
                    const char* q = p_ + 1;
                    while (q < end_ && *q == '=') ++q, ++level;
                    if (q < end_ && *q == '[') {
                        Token dummy;
                        dummy.line = line_;
                        dummy.col = column(p_ - 2);
                        restore(s);
                        read_long_string(dummy, "comment");
                        continue;
                    }
                    restore(s);
                }
                while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
                continue;
            }
            return;
        }
    }

    double read_number(const Token& t) {
        const char* start = p_;
        double value = 0;
        if (*p_ == '0' && p_ + 1 < end_ && (p_[1] == 'x' || p_[1] == 'X')) {
            p_ += 2;
            bool any = false, is_float = false;
            std::uint64_t whole = 0;
            while (p_ < end_ && is_hex(static_cast<unsigned char>(*p_))) whole = whole * 16 + static_cast<unsigned>(hex_value(static_cast<unsigned char>(*p_++))), any = true;
            if (p_ < end_ && *p_ == '.') {
                is_float = true;
                ++p_;
                while (p_ < end_ && is_hex(static_cast<unsigned char>(*p_))) ++p_, any = true;
            }
            if (any && p_ < end_ && (*p_ == 'p' || *p_ == 'P')) {
                is_float = true;
                ++p_;
                if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
                if (p_ >= end_ || !is_digit(static_cast<unsigned char>(*p_))) fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
                while (p_ < end_ && is_digit(static_cast<unsigned char>(*p_))) ++p_;
            }
            if (!any) fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
            if (is_float) {
                const std::string copy(start, p_);
                value = std::strtod(copy.c_str(), nullptr);
            } else {
                value = static_cast<double>(static_cast<std::int64_t>(whole));  // wraps like 64-bit integers
            }
        } else {
            std::uint64_t whole = 0;
            int digits = 0;
            while (p_ < end_ && is_digit(static_cast<unsigned char>(*p_))) {
                whole = whole * 10 + static_cast<unsigned>(*p_++ - '0');
                ++digits;
            }
            bool simple = digits > 0 && digits <= 15;
            if (p_ < end_ && *p_ == '.') {
                simple = false;
                ++p_;
                while (p_ < end_ && is_digit(static_cast<unsigned char>(*p_))) ++p_;
            }
            if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
                simple = false;
                ++p_;
                if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
                if (p_ >= end_ || !is_digit(static_cast<unsigned char>(*p_)))
                    fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
                while (p_ < end_ && is_digit(static_cast<unsigned char>(*p_))) ++p_;
            }
            if (simple) {
                value = static_cast<double>(whole);
            } else {
                const auto r = std::from_chars(start, p_, value);
                if (r.ec == std::errc::result_out_of_range) {
                    const std::string copy(start, p_);
                    value = std::strtod(copy.c_str(), nullptr);  // gives inf or 0 as stock readers do
                } else if (r.ec != std::errc() || r.ptr != p_) {
                    fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
                }
            }
        }
        if (p_ < end_ && (is_name_char(static_cast<unsigned char>(*p_)) || *p_ == '.')) {
            while (p_ < end_ && (is_name_char(static_cast<unsigned char>(*p_)) || *p_ == '.')) ++p_;
            fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
        }
        return value;
    }

    static void append_utf8(std::string& out, std::uint32_t cp) {
        // The extended form of stock readers: up to 6 bytes for values below 2^31.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            return;
        }
        char buf[8];
        int n = 0;
        std::uint32_t limit = 0x3f;
        do {
            buf[7 - n++] = static_cast<char>(0x80 | (cp & 0x3f));
            cp >>= 6;
            limit >>= 1;
        } while (cp > limit);
        buf[7 - n] = static_cast<char>((~limit << 1) | cp);
        ++n;
        out.append(buf + 8 - n, static_cast<std::size_t>(n));
    }

    StringRef read_short_string(const Token& t) {
        const char quote = *p_++;
        const char* start = p_;
        // Fast path: no escape before the closing quote.
        const char* q = start;
        while (q < end_ && *q != quote && *q != '\\' && *q != '\n' && *q != '\r') ++q;
        if (q < end_ && *q == quote) {
            p_ = q + 1;
            return String::make(std::string_view(start, static_cast<std::size_t>(q - start)));
        }
        std::string out(start, q);
        p_ = q;
        for (;;) {
            if (p_ >= end_) fail(t.line, t.col, "unfinished string");
            const char c = *p_;
            if (c == quote) {
                ++p_;
                break;
            }
            if (c == '\n' || c == '\r') fail(t.line, t.col, "unfinished string");
            if (c != '\\') {
                out += c;
                ++p_;
                continue;
            }
            const std::uint32_t esc_col = column(p_);
            ++p_;
            if (p_ >= end_) fail(t.line, t.col, "unfinished string");
            const char e = *p_;
            switch (e) {
                case 'a': out += '\a'; ++p_; break;
                case 'b': out += '\b'; ++p_; break;
                case 'f': out += '\f'; ++p_; break;
                case 'n': out += '\n'; ++p_; break;
                case 'r': out += '\r'; ++p_; break;
                case 't': out += '\t'; ++p_; break;
                case 'v': out += '\v'; ++p_; break;
                case '\\': out += '\\'; ++p_; break;
                case '"': out += '"'; ++p_; break;
                case '\'': out += '\''; ++p_; break;
                case '\n':
                case '\r':
                    out += '\n';
                    newline();
                    break;
                case 'x': {
                    ++p_;
                    if (p_ + 1 >= end_ || !is_hex(static_cast<unsigned char>(p_[0])) || !is_hex(static_cast<unsigned char>(p_[1])))
                        fail(line_, esc_col, "invalid escape sequence '\\x'");
                    out += static_cast<char>(hex_value(static_cast<unsigned char>(p_[0])) * 16 + hex_value(static_cast<unsigned char>(p_[1])));
                    p_ += 2;
                    break;
                }
                case 'z': {
                    ++p_;
                    while (p_ < end_) {
                        if (*p_ == '\n' || *p_ == '\r')
                            newline();
                        else if (*p_ == ' ' || *p_ == '\t' || *p_ == '\f' || *p_ == '\v')
                            ++p_;
                        else
                            break;
                    }
                    break;
                }
                case 'u': {
                    ++p_;
                    if (p_ >= end_ || *p_ != '{') fail(line_, esc_col, "missing '{' in \\u{xxxx}");
                    ++p_;
                    std::uint64_t cp = 0;
                    bool any = false;
                    while (p_ < end_ && is_hex(static_cast<unsigned char>(*p_))) {
                        cp = cp * 16 + static_cast<unsigned>(hex_value(static_cast<unsigned char>(*p_++)));
                        any = true;
                        if (cp > 0x7FFFFFFFu) fail(line_, esc_col, "UTF-8 value too large");
                    }
                    if (!any) fail(line_, esc_col, "hexadecimal digit expected in \\u{xxxx}");
                    if (p_ >= end_ || *p_ != '}') fail(line_, esc_col, "missing '}' in \\u{xxxx}");
                    ++p_;
                    append_utf8(out, static_cast<std::uint32_t>(cp));
                    break;
                }
                default: {
                    if (!is_digit(static_cast<unsigned char>(e)))
                        fail(line_, esc_col, std::string("invalid escape sequence '\\") + (e >= 0x20 && e < 0x7f ? std::string(1, e) : std::string("?")) + "'");
                    int v = 0;
                    for (int i = 0; i < 3 && p_ < end_ && is_digit(static_cast<unsigned char>(*p_)); ++i) v = v * 10 + (*p_++ - '0');
                    if (v > 255) fail(line_, esc_col, "decimal escape too large");
                    out += static_cast<char>(v);
                }
            }
        }
        return String::make(out);
    }

    // At "[" (with "=" signs and a second "["). Reads to the matching close.
    StringRef read_long_string(const Token& t, const char* what) {
        ++p_;  // first [
        int level = 0;
        while (p_ < end_ && *p_ == '=') ++p_, ++level;
        if (p_ >= end_ || *p_ != '[') fail(t.line, t.col, "invalid long string delimiter");
        ++p_;
        // A line break right after the opening bracket is skipped.
        if (p_ < end_ && (*p_ == '\n' || *p_ == '\r')) newline();
        std::string out;
        const char* run = p_;
        for (;;) {
            if (p_ >= end_) fail(t.line, t.col, std::string("unfinished long ") + what);
            const char c = *p_;
            if (c == ']') {
                const char* q = p_ + 1;
                int l = 0;
                while (q < end_ && *q == '=') ++q, ++l;
                if (l == level && q < end_ && *q == ']') {
                    out.append(run, p_);
                    p_ = q + 1;
                    break;
                }
                ++p_;
            } else if (c == '\n' || c == '\r') {
                out.append(run, p_);
                out += '\n';
                newline();
                run = p_;
            } else {
                ++p_;
            }
        }
        return String::make(out);
    }

    std::string_view chunk_;
    const char* p_;
    const char* end_;
    const char* line_start_;
    std::uint32_t line_ = 1;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Program

namespace {

// An expression that needs the registry (a global reference, a call) or holds one. Literals and
// constructors made only of literals are values already and never become an Expr.
enum class ExprKind : std::uint8_t { Const, Ctor, Ref, Require, InitTable, TextGet };

struct Expr {
    ExprKind kind = ExprKind::Const;
    std::uint32_t line = 0, col = 0;
    Value value;            // Const: the value; Ctor: the table of its literal fields; Ref: the root name
    std::vector<Expr> sub;  // Ctor: key, value pairs; Ref: steps; calls: arguments
};

Expr constant(Value v, std::uint32_t line, std::uint32_t col) {
    Expr e;
    e.line = line;
    e.col = col;
    e.value = std::move(v);
    return e;
}

enum class StmtKind : std::uint8_t { Assign, Call };

struct Stmt {
    StmtKind kind = StmtKind::Assign;
    bool has_key = false;                 // Assign: the target is root[key] with a literal key
    std::uint32_t line = 0, col = 0;      // the statement
    std::uint32_t key_line = 0, key_col = 0;
    Value root;                           // Assign: the target's global name
    Value key;                            // Assign with has_key: the literal key
    std::unique_ptr<Expr> target;         // Assign: a target with several steps or a computed key
    Value value;                          // the value when it is a literal
    std::unique_ptr<Expr> dynamic;        // the value (or the call) when it is not
};

}  // namespace

struct Program {
    std::string chunk;
    std::vector<Stmt> statements;
    bool ran = false;
};

void ProgramDeleter::operator()(Program* p) const noexcept { delete p; }

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string_view chunk, std::uint32_t first_line = 1)
        : lex_(text, chunk, first_line), begin_(text.data()), end_(text.data() + text.size()), scratch_(kMaxDepth + 8) {
        lex_.next(tok_);
    }

    // `consumed` is told after each statement how far the reading has come.
    void parse_program(Program& program, const std::function<void(const char*)>& consumed = {}) {
        while (tok_.kind != Tok::Eof) {
            if (is_punct(';')) {
                advance();
                continue;
            }
            program.statements.push_back(parse_statement());
            if (consumed) consumed(tok_.begin);
        }
    }

    // An expression as an Expr, literal or not.
    Expr parse_expression(int depth = 0) {
        const std::uint32_t line = tok_.line, col = tok_.col;
        Value v;
        Expr e;
        if (parse_expr(v, e, depth)) return constant(std::move(v), line, col);
        return e;
    }

    // Name { .Name | [expr] } without a call.
    Expr parse_path_only() {
        if (tok_.kind != Tok::Name) expected("a name");
        return parse_reference(0);
    }

    bool at_eof() const { return tok_.kind == Tok::Eof; }
    bool is_punct(char c) const { return tok_.kind == Tok::Punct && tok_.punct == c; }
    void advance() { lex_.next(tok_); }
    const Token& token() const { return tok_; }

    [[noreturn]] void expected(const std::string& what) {
        lex_.fail(tok_.line, tok_.col, "expected " + what + " near " + Lexer::describe(tok_));
    }

    std::string_view name_text() const { return {tok_.begin, static_cast<std::size_t>(tok_.end - tok_.begin)}; }

private:
    // A small cache of the texts read last, so that field names and short literals that repeat on
    // every row skip the text pool. A slot knows its bytes by their first and last eight.
    struct CacheSlot {
        std::uint64_t head = 0, tail = 0;
        std::uint32_t size = 0;
        bool reserved = false;
        StringRef text;
    };

    CacheSlot& cached(std::string_view bytes) {
        std::uint64_t head = 0, tail = 0;
        const std::size_t n = bytes.size();
        if (n >= 8) {
            std::memcpy(&head, bytes.data(), 8);
            std::memcpy(&tail, bytes.data() + n - 8, 8);
        } else if (bytes.data() >= begin_ && bytes.data() + 8 <= end_) {
            // Inside the text: one whole load, the bytes past the name masked off.
            std::memcpy(&head, bytes.data(), 8);
            head &= n ? ~std::uint64_t{0} >> (64 - 8 * n) : 0;
        } else {
            std::memcpy(&head, bytes.data(), n);
        }
        const std::uint64_t h = ((head ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n) * 0x9E3779B97F4A7C15ull) >> 54;
        CacheSlot& slot = cache_[h & (kCacheSize - 1)];
        if (slot.text && slot.size == n && slot.head == head && slot.tail == tail &&
            (n <= 16 || std::memcmp(slot.text->view().data() + 8, bytes.data() + 8, n - 16) == 0))
            return slot;
        slot.head = head;
        slot.tail = tail;
        slot.size = static_cast<std::uint32_t>(n);
        slot.text = String::make(bytes);
        slot.reserved = is_reserved(bytes);
        return slot;
    }

    Value cached_text(std::string_view bytes) {
        if (bytes.size() > 24) return Value(bytes);
        return Value(cached(bytes).text);
    }

    Stmt parse_statement() {
        if (tok_.kind != Tok::Name || is_reserved(name_text())) {
            if (tok_.kind == Tok::Name)
                lex_.fail(tok_.line, tok_.col,
                          "unexpected '" + std::string(name_text()) +
                              "': a module text holds only assignments and require");
            expected("a statement");
        }
        Stmt s;
        s.line = tok_.line;
        s.col = tok_.col;
        Expr lhs = parse_prefix(0);
        if (lhs.kind == ExprKind::Require || lhs.kind == ExprKind::InitTable || lhs.kind == ExprKind::TextGet) {
            s.kind = StmtKind::Call;
            s.dynamic = std::make_unique<Expr>(std::move(lhs));
            return s;
        }
        if (!is_punct('=')) {
            if (is_punct(',')) lex_.fail(tok_.line, tok_.col, "multiple assignment is not supported");
            expected("'='");
        }
        advance();
        s.kind = StmtKind::Assign;
        if (lhs.sub.size() == 1 && lhs.sub[0].kind == ExprKind::Const) {
            s.has_key = true;
            s.key = std::move(lhs.sub[0].value);
            s.key_line = lhs.sub[0].line;
            s.key_col = lhs.sub[0].col;
            s.root = std::move(lhs.value);
        } else if (lhs.sub.empty()) {
            s.root = std::move(lhs.value);
        } else {
            s.target = std::make_unique<Expr>(std::move(lhs));
        }
        Expr dyn;
        if (!parse_expr(s.value, dyn, 0)) s.dynamic = std::make_unique<Expr>(std::move(dyn));
        return s;
    }

    // Parses one expression. Returns true with `out` set when it is a literal (constructors of
    // literals included); otherwise fills `dyn`.
    bool parse_expr(Value& out, Expr& dyn, int depth) {
        if (depth > kMaxDepth) lex_.fail(tok_.line, tok_.col, "too many nested expressions");
        switch (tok_.kind) {
            case Tok::Number:
                out = Value(tok_.number);
                advance();
                return true;
            case Tok::Text:
                out = tok_.text->size() <= 24 ? cached_text(tok_.text->view()) : Value(std::move(tok_.text));
                advance();
                return true;
            case Tok::Punct:
                if (tok_.punct == '-') {
                    advance();
                    if (tok_.kind != Tok::Number) expected("a number after '-'");
                    out = Value(-tok_.number);
                    advance();
                    return true;
                }
                if (tok_.punct == '{') return parse_constructor(out, dyn, depth + 1);
                expected("an expression");
            case Tok::Name: {
                const std::string_view name = name_text();
                if (name == "nil") {
                    out = Value();
                    advance();
                    return true;
                }
                if (name == "true" || name == "false") {
                    out = Value(name == "true");
                    advance();
                    return true;
                }
                if (is_reserved(name)) expected("an expression");
                dyn = parse_prefix(depth);
                return false;
            }
            case Tok::Eof: break;
        }
        expected("an expression");
    }

    Expr parse_reference(int depth) {
        Expr e;
        e.kind = ExprKind::Ref;
        e.line = tok_.line;
        e.col = tok_.col;
        e.value = cached_text(name_text());
        advance();
        for (;;) {
            if (is_punct('.')) {
                advance();
                if (tok_.kind != Tok::Name) expected("a field name after '.'");
                e.sub.push_back(constant(cached_text(name_text()), tok_.line, tok_.col));
                advance();
            } else if (is_punct('[')) {
                advance();
                e.sub.push_back(parse_expression(depth + 1));
                if (!is_punct(']')) expected("']'");
                advance();
            } else {
                return e;
            }
        }
    }

    static std::string reference_name(const Expr& ref) {
        std::string s(ref.value.text());
        for (const Expr& step : ref.sub) {
            if (step.kind == ExprKind::Const && step.value.is_text() && is_plain_name(step.value.text()))
                s += "." + step.value.str();
            else
                s += "[" + (step.kind == ExprKind::Const ? literal_text(step.value) : std::string("...")) + "]";
        }
        return s;
    }

    Expr parse_prefix(int depth) {
        Expr ref = parse_reference(depth);
        const bool call = is_punct('(') || tok_.kind == Tok::Text || is_punct('{');
        if (!call) return ref;
        const std::string name = reference_name(ref);
        Expr e;
        e.line = ref.line;
        e.col = ref.col;
        if (name == "require")
            e.kind = ExprKind::Require;
        else if (name == "init_table_safely")
            e.kind = ExprKind::InitTable;
        else if (name == "text.get")
            e.kind = ExprKind::TextGet;
        else
            lex_.fail(ref.line, ref.col,
                      "call of '" + name + "' is not allowed: a module text may call only require, "
                      "init_table_safely and text.get");
        if (tok_.kind == Tok::Text || is_punct('{')) {
            e.sub.push_back(parse_expression(depth + 1));
        } else {
            advance();  // (
            if (!is_punct(')')) {
                for (;;) {
                    e.sub.push_back(parse_expression(depth + 1));
                    if (!is_punct(',')) break;
                    advance();
                }
            }
            if (!is_punct(')')) expected("')'");
            advance();
        }
        if (e.kind == ExprKind::Require) {
            if (e.sub.size() != 1 || e.sub[0].kind != ExprKind::Const || !e.sub[0].value.is_text())
                lex_.fail(e.line, e.col, "require expects one module path text");
            if (!Runtime::valid_module_path(e.sub[0].value.text()))
                lex_.fail(e.sub[0].line, e.sub[0].col, "invalid module path " + literal_text(e.sub[0].value));
        }
        return e;
    }

    // Whether the name token is followed by "=" (a named field), looking at the raw text first.
    bool name_followed_by_assign() {
        const char* q = tok_.end;
        while (q < end_ && (*q == ' ' || *q == '\t')) ++q;
        if (q < end_ && *q == '=') return !(q + 1 < end_ && q[1] == '=');
        if (q < end_ && (*q == '\n' || *q == '\r' || *q == '-' || *q == '\f' || *q == '\v')) {
            const Lexer::State s = lex_.save();
            Token peek;
            lex_.next(peek);
            lex_.restore(s);
            return peek.kind == Tok::Punct && peek.punct == '=';
        }
        return false;
    }

    void check_key(const Value& k, std::uint32_t line, std::uint32_t col) {
        if (k.is_nil()) lex_.fail(line, col, "table index is nil");
        if (k.is_number() && std::isnan(k.number())) lex_.fail(line, col, "table index is NaN");
    }

    // Constructors are read straight from the text for the common field forms (name = literal,
    // positional literal, nested constructor); any other form is read token by token from the
    // field's start, which also gives every error its message and position.
    using State = Lexer::State;

    static std::uint32_t column_of(const State& s) { return static_cast<std::uint32_t>(s.p - s.line_start) + 1; }

    State state_of_token() const { return State{tok_.begin, tok_.begin - (tok_.col - 1), tok_.line}; }
    void token_at(const State& s) {
        lex_.restore(s);
        lex_.next(tok_);
    }

    // Skips blanks and line breaks; false at a comment or another character that needs the lexer.
    bool skip_blanks(State& s) const {
        for (;;) {
            if (s.p >= end_) return true;
            const char c = *s.p;
            if (cls(c) & kBlank) {
                ++s.p;
            } else if (c == '\n' || c == '\r') {
                const char first = *s.p++;
                if (s.p < end_ && (*s.p == '\n' || *s.p == '\r') && *s.p != first) ++s.p;
                ++s.line;
                s.line_start = s.p;
            } else if (c == '-' || c == '\f' || c == '\v') {
                return !(c == '-' && s.p + 1 < end_ && s.p[1] == '-') && c == '-';
            } else {
                return true;
            }
        }
    }

    // A literal value read straight from the text. False (with `s` unchanged) for anything else.
    bool fast_value(State& s, Value& out, Expr& dyn, bool& is_const, int depth) {
        if (s.p >= end_) return false;
        const char* p = s.p;
        const char c = *p;
        if (cls(c) & kDigit || (c == '-' && p + 1 < end_ && (cls(p[1]) & kDigit))) {
            const bool negative = c == '-';
            const char* q = negative ? p + 1 : p;
            if (*q == '0' && q + 1 < end_ && (q[1] == 'x' || q[1] == 'X')) return false;
            std::uint64_t v = 0;
            int n = 0;
            while (q < end_ && (cls(*q) & kDigit) && n < 15) {
                v = v * 10 + static_cast<unsigned>(*q - '0');
                ++q;
                ++n;
            }
            if (q < end_ && ((cls(*q) & kNameChar) || *q == '.')) return false;  // fraction, exponent, long or malformed
            const double d = static_cast<double>(v);
            out = Value(negative ? -d : d);
            is_const = true;
            s.p = q;
            return true;
        }
        if (c == '"' || c == '\'') {
            const char* q = p + 1;
            while (q < end_ && !(cls(*q) & kStringStop)) ++q;
            if (q < end_ && *q == '\\') {  // escapes: the lexer reads the value
                lex_.restore(s);
                Token t;
                lex_.next(t);
                out = Value(std::move(t.text));
                is_const = true;
                s = lex_.save();
                return true;
            }
            if (q >= end_ || *q != c) return false;  // line breaks, the other quote: the lexer reads it
            const std::string_view bytes(p + 1, static_cast<std::size_t>(q - p - 1));
            out = cached_text(bytes);
            is_const = true;
            s.p = q + 1;
            return true;
        }
        if (c == '{') {
            if (depth + 1 > kMaxDepth) return false;
            State inner = s;
            ++inner.p;
            is_const = read_constructor(inner, out, dyn, depth + 1, s.line, column_of(s));
            s = inner;
            return true;
        }
        if (cls(c) & kNameStart) {
            const char* q = p;
            while (q < end_ && (cls(*q) & kNameChar)) ++q;
            const std::string_view name(p, static_cast<std::size_t>(q - p));
            if (name == "true" || name == "false") {
                out = Value(name == "true");
            } else if (name == "nil") {
                out = Value();
            } else {
                return false;
            }
            is_const = true;
            s.p = q;
            return true;
        }
        return false;
    }

    bool parse_constructor(Value& out, Expr& dyn, int depth) {
        if (depth > kMaxDepth) lex_.fail(tok_.line, tok_.col, "too many nested tables");
        const std::uint32_t line = tok_.line, col = tok_.col;
        State s = lex_.save();  // right after "{"
        const bool result = read_constructor(s, out, dyn, depth, line, col);
        token_at(s);
        return result;
    }

    // One field of a constructor, read token by token (tok_ is its first token).
    void read_field_by_tokens(std::vector<Table::Entry>& fields, std::vector<Expr>& rest, double& next_position, int depth) {
        const std::uint32_t kline = tok_.line, kcol = tok_.col;
        Value key, value;
        Expr key_expr, value_expr;
        bool key_const = true;
        if (is_punct('[')) {
            advance();
            key_const = parse_expr(key, key_expr, depth + 1);
            if (!is_punct(']')) expected("']'");
            advance();
            if (!is_punct('=')) expected("'='");
            advance();
        } else if (tok_.kind == Tok::Name && name_followed_by_assign() && !is_reserved(name_text())) {
            key = cached_text(name_text());
            advance();
            advance();  // =
        } else {
            key = Value(next_position);
            next_position += 1;
        }
        const std::uint32_t vline = tok_.line, vcol = tok_.col;
        const bool value_const = parse_expr(value, value_expr, depth + 1);
        if (rest.empty() && key_const && value_const) {
            check_key(key, kline, kcol);
            fields.push_back(Table::Entry{std::move(key), std::move(value)});
            return;
        }
        rest.push_back(key_const ? constant(std::move(key), kline, kcol) : std::move(key_expr));
        rest.push_back(value_const ? constant(std::move(value), vline, vcol) : std::move(value_expr));
    }

    // Reads the fields after "{" up to and including "}". `s` is left after the "}".
    bool read_constructor(State& s, Value& out, Expr& dyn, int depth, std::uint32_t line, std::uint32_t col) {
        std::vector<Table::Entry>& fields = scratch_[static_cast<std::size_t>(depth)];
        fields.clear();
        std::vector<Expr> rest;  // the fields from the first one that is not a literal on
        Expr spare;              // a nested constructor that is not a literal, read by the fast path
        double next_position = 1;
        for (;;) {
            if (skip_blanks(s) && s.p < end_ && *s.p == '}') {
                ++s.p;
                break;
            }
            const State field_start = s;
            const std::uint32_t kline = s.line, kcol = column_of(s);
            Value key, value;
            bool value_const = true;
            bool fast = false;
            if (s.p < end_ && (cls(*s.p) & kNameStart)) {
                const char* q = s.p;
                while (q < end_ && (cls(*q) & kNameChar)) ++q;
                const char* r = q;
                while (r < end_ && (cls(*r) & kBlank)) ++r;
                const std::string_view name(s.p, static_cast<std::size_t>(q - s.p));
                if (r < end_ && *r == '=' && !(r + 1 < end_ && r[1] == '=') && name.size() <= 24) {
                    // Reading the value may reuse the cache slot of the name: keep the name first.
                    const CacheSlot& slot = cached(name);
                    StringRef name_ref = slot.text;
                    const bool reserved = slot.reserved;
                    State v = s;
                    v.p = r + 1;
                    if (!reserved && skip_blanks(v) && fast_value(v, value, spare, value_const, depth)) {
                        key = Value(std::move(name_ref));
                        s = v;
                        fast = true;
                    }
                }
            } else if (fast_value(s, value, spare, value_const, depth)) {
                key = Value(next_position);
                next_position += 1;
                fast = true;
            }
            if (fast) {
                if (rest.empty() && value_const) {
                    fields.push_back(Table::Entry{std::move(key), std::move(value)});
                } else {
                    rest.push_back(constant(std::move(key), kline, kcol));
                    rest.push_back(value_const ? constant(std::move(value), kline, kcol) : std::move(spare));
                    spare = Expr();
                }
            } else {
                s = field_start;
                token_at(s);
                if (is_punct('}')) {  // reached through a comment
                    s = state_of_token();
                    ++s.p;
                    break;
                }
                read_field_by_tokens(fields, rest, next_position, depth);
                s = state_of_token();
            }
            // The separator, or the end.
            if (skip_blanks(s) && s.p < end_) {
                if (*s.p == ',' || *s.p == ';') {
                    ++s.p;
                    continue;
                }
                if (*s.p == '}') continue;
            }
            token_at(s);
            if (is_punct(',') || is_punct(';')) {
                advance();
                s = state_of_token();
                continue;
            }
            if (is_punct('}')) {
                s = state_of_token();
                continue;
            }
            expected("'}' to close the table opened at line " + std::to_string(line));
        }
        TableRef table = Table::make(fields.size());
        // A key met for the first time is appended without a search; a bit per key hash tells
        // which keys may repeat.
        std::uint64_t seen = 0;
        for (Table::Entry& f : fields) {
            // Pooled texts and numbers are equal exactly when their bits are (-0 made 0 first);
            // other keys take the search.
            if (f.key.is_number() && f.key.number() == 0) f.key = Value(0.0);
            const String* text_key = f.key.string_object();
            const std::uint64_t bit = (text_key && !text_key->interned())
                                          ? ~std::uint64_t{0}
                                          : std::uint64_t{1} << ((f.key.bits() * 0x9E3779B97F4A7C15ull) >> 58);
            if ((seen & bit) == 0 && !f.value.is_nil()) {
                seen |= bit;
                table->append_absent(std::move(f.key), std::move(f.value));
            } else {
                seen |= bit;
                table->set(f.key, std::move(f.value));
            }
        }
        fields.clear();
        if (rest.empty()) {
            out = Value(std::move(table));
            return true;
        }
        dyn.kind = ExprKind::Ctor;
        dyn.line = line;
        dyn.col = col;
        dyn.value = Value(std::move(table));
        dyn.sub = std::move(rest);
        return false;
    }

    static constexpr std::size_t kCacheSize = 1024;

    Lexer lex_;
    Token tok_;
    const char* begin_;
    const char* end_;
    std::vector<std::vector<Table::Entry>> scratch_;  // the literal fields of the constructors being read, by depth
    CacheSlot cache_[kCacheSize];
};

// ---------------------------------------------------------------------------------------------
// Running

class Runner {
public:
    Runner(Runtime& rt, std::string_view chunk) : rt_(rt), chunk_(chunk) {}

    [[noreturn]] void fail(std::uint32_t line, std::uint32_t col, const std::string& what) const {
        throw Error(std::string(chunk_) + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
    }
    [[noreturn]] void fail(const Expr& at, const std::string& what) const { fail(at.line, at.col, what); }

    static std::string describe(const Value& k) {
        return "field " + (k.is_text() ? "'" + k.str() + "'" : literal_text(k));
    }
    [[noreturn]] void not_a_table(std::uint32_t line, std::uint32_t col, const Value& v, const std::string& described) const {
        fail(line, col, "attempt to index a " + std::string(type_name(v.type())) + " value (" + described + ")");
    }

    void check_key(const Value& k, std::uint32_t line, std::uint32_t col) const {
        if (k.is_nil()) fail(line, col, "table index is nil");
        if (k.is_number() && std::isnan(k.number())) fail(line, col, "table index is NaN");
    }

    Value eval(Expr& e) {
        switch (e.kind) {
            case ExprKind::Const: return std::move(e.value);
            case ExprKind::Ctor: {
                Value t = std::move(e.value);
                for (std::size_t i = 0; i + 1 < e.sub.size(); i += 2) {
                    Value k = eval(e.sub[i]);
                    Value v = eval(e.sub[i + 1]);
                    check_key(k, e.sub[i].line, e.sub[i].col);
                    t.table()->set(k, std::move(v));
                }
                return t;
            }
            case ExprKind::Ref: {
                Value v = rt_.global(e.value.text());
                std::string described = "global '" + e.value.str() + "'";
                for (Expr& step : e.sub) {
                    Value k = eval(step);
                    if (!v.is_table()) not_a_table(step.line, step.col, v, described);
                    v = rt_.index(v, k);
                    described = describe(k);
                }
                return v;
            }
            case ExprKind::Require:
                rt_.load(e.sub[0].value.text());
                return Value();
            case ExprKind::InitTable: {
                Value v = e.sub.empty() ? Value() : eval(e.sub[0]);
                for (std::size_t i = 1; i < e.sub.size(); ++i) eval(e.sub[i]);
                if (v.is_table()) return v;
                return Value(Table::make());
            }
            case ExprKind::TextGet: {
                Values args;
                args.reserve(e.sub.size());
                for (Expr& a : e.sub) args.push_back(eval(a));
                const Value text_table = rt_.global("text");
                if (!text_table.is_table()) not_a_table(e.line, e.col, text_table, "global 'text'");
                const Value fn = rt_.index(text_table, Value("get"));
                if (!fn.is_function()) fail(e, "attempt to call a " + std::string(type_name(fn.type())) + " value (field 'get')");
                Values r = fn.function()->call(rt_, args);
                return r.empty() ? Value() : std::move(r[0]);
            }
        }
        return Value();
    }

    // The target's containers and key are reached first, then the value is computed, as stock readers do.
    void run(Stmt& s) {
        if (s.kind == StmtKind::Call) {
            eval(*s.dynamic);
            return;
        }
        if (s.target) {
            Expr& target = *s.target;
            Value container = rt_.global(target.value.text());
            std::string described = "global '" + target.value.str() + "'";
            for (std::size_t i = 0; i + 1 < target.sub.size(); ++i) {
                Value k = eval(target.sub[i]);
                if (!container.is_table()) not_a_table(target.sub[i].line, target.sub[i].col, container, described);
                container = rt_.index(container, k);
                described = describe(k);
            }
            Expr& last = target.sub.back();
            Value k = eval(last);
            if (!container.is_table()) not_a_table(last.line, last.col, container, described);
            check_key(k, last.line, last.col);
            rt_.set_index(container, k, value_of(s));
            return;
        }
        if (!s.has_key) {
            rt_.set_global(s.root.text(), value_of(s));
            return;
        }
        const Value container = rt_.global(s.root.text());
        if (!container.is_table()) not_a_table(s.key_line, s.key_col, container, "global '" + s.root.str() + "'");
        check_key(s.key, s.key_line, s.key_col);
        rt_.set_index(container, s.key, value_of(s));
    }

private:
    Value value_of(Stmt& s) { return s.dynamic ? eval(*s.dynamic) : std::move(s.value); }

    Runtime& rt_;
    std::string_view chunk_;
};

}  // namespace

ProgramPtr read_module_text(std::string_view text, std::string_view chunk) {
    ProgramPtr program(new Program());
    program->chunk = std::string(chunk);
    Parser parser(text, program->chunk);
    parser.parse_program(*program);
    return program;
}

void run_program(Runtime& rt, Program& program) {
    if (program.ran) throw Error(program.chunk + ": a read module text runs only once");
    program.ran = true;
    Runner runner(rt, program.chunk);
    for (Stmt& s : program.statements) runner.run(s);
}

void run_module_text(Runtime& rt, std::string_view text, std::string_view chunk) {
    ProgramPtr p = read_module_text(text, chunk);
    run_program(rt, *p);
}

void run_module_file(Runtime& rt, const std::filesystem::path& file, std::string_view chunk) {
    ProgramPtr program(new Program());
    program->chunk = std::string(chunk);
    {
        MappedFile mapped(file);
        if (!mapped.ok()) throw Error(program->chunk + ": cannot read the file");
        Parser parser(mapped.text(), program->chunk);
        parser.parse_program(*program, [&mapped](const char* at) { mapped.release_before(at); });
    }
    run_program(rt, *program);
}

PathExpr read_path(Runtime& rt, std::string_view text, std::string_view chunk, std::size_t& consumed,
                   std::uint32_t first_line) {
    Parser parser(text, chunk, first_line);
    Expr ref = parser.parse_path_only();
    PathExpr out;
    out.root = ref.value.str();
    Runner runner(rt, chunk);
    for (Expr& step : ref.sub) {
        Value k = runner.eval(step);
        if (k.is_nil()) runner.fail(step, "a path step is nil");
        out.steps.push_back(std::move(k));
    }
    consumed = static_cast<std::size_t>(parser.token().begin - text.data());
    return out;
}

Values read_values(Runtime& rt, std::string_view text, std::string_view chunk, std::uint32_t first_line) {
    Parser parser(text, chunk, first_line);
    std::vector<Expr> exprs;
    while (!parser.at_eof()) {
        exprs.push_back(parser.parse_expression());
        if (parser.is_punct(',')) parser.advance();
    }
    Runner runner(rt, chunk);
    Values out;
    for (Expr& e : exprs) out.push_back(runner.eval(e));
    return out;
}

std::vector<std::pair<std::string, Value>> read_assignments(Runtime& rt, std::string_view text, std::string_view chunk,
                                                            std::uint32_t first_line) {
    Parser parser(text, chunk, first_line);
    std::vector<std::pair<std::string, Expr>> exprs;
    while (!parser.at_eof()) {
        if (parser.token().kind != Tok::Name) parser.expected("KEY=VALUE");
        std::string key(parser.name_text());
        parser.advance();
        if (!parser.is_punct('=')) parser.expected("'='");
        parser.advance();
        exprs.emplace_back(std::move(key), parser.parse_expression());
    }
    Runner runner(rt, chunk);
    std::vector<std::pair<std::string, Value>> out;
    for (auto& [k, e] : exprs) out.emplace_back(k, runner.eval(e));
    return out;
}

}  // namespace gamelayer
