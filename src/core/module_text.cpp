// The module-text reader and runner.
//
// A module text is read whole into a program before any statement runs, so a text with a syntax
// error changes nothing. Table constructors made only of literals are built while reading; a
// constructor that holds a global reference or one of the three allowed calls keeps the rest of
// its fields for the run.
#include "core/module_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gamelayer {

namespace {

// Turns text into values in two stages: the Lexer cuts it into tokens, the Parser builds Expr and
// Stmt trees from them one token at a time, and the Runner walks the trees against the Runtime.
// Reading looks up no globals; references and calls wait for the Runner. Running moves values out
// of the trees, so each tree serves for one run. The same three classes also read single paths,
// value lists and KEY=VALUE lists for other callers. Failures of both stages name the chunk, line
// and column.
constexpr int kMaxDepth = 200;

enum class Tok : std::uint8_t { Eof, Name, Text, Number, Punct };

// One token, with begin and end pointing into the text being read, which must outlive it.
// Lexer::next refills the same object and leaves punct and number from earlier tokens in place, so
// they mean something only after kind has been checked. Only text is cleared each time.
struct Token {
    Tok kind = Tok::Eof;
    char punct = 0;
    std::uint32_t line = 1, col = 1;
    const char* begin = nullptr;
    const char* end = nullptr;
    double number = 0;
    StringRef text;
};

// Plain ASCII tests, independent of the locale. The argument is unsigned because a byte from 0x80
// up would be negative in a signed char; such bytes are accepted inside strings and comments but
// cannot form names.
bool is_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_name_char(unsigned char c) { return is_name_start(c) || is_digit(c); }
bool is_hex(unsigned char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The caller has checked the digit with is_hex; any other character gives a meaningless number.
// 'F' gives 70 - 65 + 10 = 15.
int hex_value(unsigned char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// The length picks the few words worth comparing, so most names are settled without many
// comparisons. A new reserved word must go under the case of its own length or it will not be
// found.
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

// Walks the text once from p_ to end_, keeping line_ and line_start_ in step so that positions are
// cheap to give. Each line break must therefore pass through newline(). The text and the chunk
// name are views and must outlive the lexer.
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

    // Columns count bytes from 1, not characters. The pointer must lie on the current line: once
    // newline() has moved line_start_, an earlier pointer would make the subtraction wrap, which
    // is why callers take the column before reading on.
    std::uint32_t column(const char* at) const { return static_cast<std::uint32_t>(at - line_start_) + 1; }
    std::string_view chunk() const { return chunk_; }
    const char* position() const { return p_; }

    struct State {
        const char* p;
        const char* line_start;
        std::uint32_t line;
    };
    // The three fields are the whole moving state of the lexer, so going back to a saved state
    // reads the same tokens again. A token already filled is not part of it.
    State save() const { return {p_, line_start_, line_}; }
    void restore(const State& s) {
        p_ = s.p;
        line_start_ = s.line_start;
        line_ = s.line;
    }

    // Skips blanks and comments, notes where the token starts, then chooses its kind by the first
    // character. Line and column are stored before the token is consumed because a string may run
    // over several lines and its errors should point to its start. At the end of the text it gives
    // Eof again on every call.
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
            while (p_ < end_ && is_name_char(static_cast<unsigned char>(*p_))) ++p_;
            t.kind = Tok::Name;
        } else if (is_digit(c) || (c == '.' && p_ + 1 < end_ && is_digit(static_cast<unsigned char>(p_[1])))) {
            // A dot starts a number only when a digit follows: ".5" is a number, while ".x" gives
            // a dot and then a name.
            t.kind = Tok::Number;
            t.number = read_number(t);
        } else if (c == '"' || c == '\'') {
            t.kind = Tok::Text;
            t.text = read_short_string(t);
        } else if (c == '[' && p_ + 1 < end_ && (p_[1] == '[' || p_[1] == '=')) {
            // Two brackets in a row open a long string even where an index was meant. In a[[[k]]]
            // the string is "[k" and a lone "]" is left over, so a long string used as a key needs
            // a space after the index bracket.
            t.kind = Tok::Text;
            t.text = read_long_string(t, "string");
        } else {
            switch (c) {
                case '=':
                    // Without this check "a == 1" would be taken as an assignment whose value
                    // starts with a stray "=", and the message would point to the wrong sign.
                    if (p_ + 1 < end_ && p_[1] == '=') fail(t.line, t.col, "unexpected symbol near '=='");
                    [[fallthrough]];
                case '{': case '}': case '[': case ']': case '(': case ')': case ',': case ';': case '-':
                    // A minus sign that gets here stands alone, since two in a row were already
                    // skipped as a comment.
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

    // Quotes the source of a token for a message, cut to 40 bytes and with line breaks turned into
    // spaces so that the message stays on one line.
    static std::string describe(const Token& t) {
        if (t.kind == Tok::Eof) return "<eof>";
        std::string s(t.begin, static_cast<std::size_t>(std::min<std::ptrdiff_t>(t.end - t.begin, 40)));
        for (char& ch : s)
            if (ch == '\n' || ch == '\r') ch = ' ';
        return "'" + s + "'";
    }

private:
    // Bytes outside printable ASCII are shown in hexadecimal: 0xc3 has the halves 12 and 3 and
    // becomes "byte 0xc3".
    static std::string describe_char(unsigned char c) {
        if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
        static const char* digits = "0123456789abcdef";
        return std::string("byte 0x") + digits[c >> 4] + digits[c & 15];
    }

    void newline() {
        // \n, \r, \r\n and \n\r each end one line.
        const char c = *p_++;
        // The second character belongs to the same break only if it differs from the first: "\r\n"
        // counts as one line, "\n\n" as two.
        if (p_ < end_ && (*p_ == '\n' || *p_ == '\r') && *p_ != c) ++p_;
        ++line_;
        line_start_ = p_;
    }

    // Loops because a comment may be followed by more blanks or another comment. It returns at the
    // first character of a token or at the end of the text.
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
                    // "--[" opens a long comment only if a second bracket follows after any number
                    // of "=" signs; otherwise the rest of the line is the comment. The test runs
                    // on q, so p_ is still at the bracket where read_long_string expects it.
                    const State s = save();
                    int level = 0;
                    const char* q = p_ + 1;
                    while (q < end_ && *q == '=') ++q, ++level;
                    if (q < end_ && *q == '[') {
                        Token dummy;
                        dummy.line = line_;
                        // p_ is already past the two dashes; going back by two makes an unfinished
                        // comment be reported where it starts.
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

    // Starts at the first digit or dot and leaves p_ after the number. It finds the extent of the
    // number itself and leaves the conversion of the harder forms to the library, so the
    // characters accepted here must agree with what from_chars and strtod take.
    double read_number(const Token& t) {
        const char* start = p_;
        double value = 0;
        if (*p_ == '0' && p_ + 1 < end_ && (p_[1] == 'x' || p_[1] == 'X')) {
            p_ += 2;
            bool any = false, is_float = false;
            // Overflow drops the high bits, as unsigned arithmetic does. Sixteen "f" digits set
            // all 64 bits, which the signed conversion further down turns into -1.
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
            // At least one digit is needed on either side of the point: "0x" fails, while "0x.8"
            // passes and gives 0.5.
            if (!any) fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
            if (is_float) {
                // strtod needs a terminating zero, which the text being read does not promise,
                // hence the copy.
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
            // Up to 15 digits the value is below 10^15 and so below 2^53, where a double holds
            // each integer exactly. Longer runs may have wrapped in whole, so they are converted
            // again from the characters, as are numbers with a point or an exponent.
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
                // from_chars stops at p_ without needing a terminator. When the number is out of
                // range it leaves value unchanged, so the result has to come from elsewhere:
                // "1e999" goes to strtod and becomes inf.
                const auto r = std::from_chars(start, p_, value);
                if (r.ec == std::errc::result_out_of_range) {
                    const std::string copy(start, p_);
                    value = std::strtod(copy.c_str(), nullptr);  // gives inf or 0 as stock readers do
                } else if (r.ec != std::errc() || r.ptr != p_) {
                    fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
                }
            }
        }
        // A number must not run into a name or another point. Otherwise "3x" would be read as 3
        // followed by the name x, and "1.2.3" as two numbers. The rest of the run is taken in
        // first so that the message shows all of it.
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
        // Fills the buffer from its end, six bits per byte, until the rest fits the lead byte;
        // limit is the largest value the lead byte can still hold. For 0x20AC the bytes are 0xAC,
        // then 0x82, leaving 2 with limit 0x0f, so the lead byte is 0xE0 | 2 = 0xE2. The result is
        // E2 82 AC.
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

    // Starts on the opening quote and leaves p_ after the closing one. A string without escapes is
    // made straight from the source; any other is gathered in a buffer.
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
        // The part already scanned holds no escape and is taken over whole. The loop goes on from
        // the character that stopped the scan, which may also be a line break or the end of the
        // text, both reported there.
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
            // Taken at the backslash, because p_ has moved on by the time a bad escape is noticed.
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
                    // Whichever form of line break follows the backslash, the string gets a single
                    // "\n"; newline() takes both characters of a pair and keeps the line count
                    // right.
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
                // Drops all white space after the escape, line breaks included, so a long string
                // can be continued on an indented line without the indentation becoming part of
                // it.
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
                        // Tested after each digit, so cp cannot overflow however many digits
                        // follow: it is at most 0x7FFFFFFF before the next one is added, and that
                        // times 16 still fits in 64 bits.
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
                    // Takes three digits at most, so a digit of the string itself can follow:
                    // "\0651" gives 65, which is "A", and then "1".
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
        // run marks the start of what has not yet been copied. Ordinary characters are copied in
        // one piece at a line break or at the close, and each line break is stored as "\n"
        // whatever its form in the source.
        const char* run = p_;
        for (;;) {
            if (p_ >= end_) fail(t.line, t.col, std::string("unfinished long ") + what);
            const char c = *p_;
            if (c == ']') {
                // A close needs the same number of "=" signs as the opening. When it does not
                // match, only one character is passed, because the next bracket may begin the real
                // close: at level 1, in "]]=]" the first bracket fails and the second one matches.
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

// Const covers each value known after reading, including a table built only from literals. Ctor is
// a table with fields left for the run, Ref a name with its steps, and the last three are the
// calls a text may make.
enum class ExprKind : std::uint8_t { Const, Ctor, Ref, Require, InitTable, TextGet };

// A node that owns its children. As built by default it is the constant nil, which the parser uses
// for the word nil. line and col are kept for failures at run time, when the tokens are gone.
struct Expr {
    ExprKind kind = ExprKind::Const;
    std::uint32_t line = 0, col = 0;
    Value value;             // Const: the value; Ctor: the table built so far; Ref: the root name
    std::vector<Expr> sub;   // Ctor: key, value pairs; Ref: steps; calls: arguments
};

enum class StmtKind : std::uint8_t { Assign, Call };

struct Stmt {
    StmtKind kind = StmtKind::Assign;
    Expr target;  // Assign: a Ref
    Expr value;   // Assign: the value; Call: the call
};

}  // namespace

// Owns the chunk name because the Parser and the Runner hold only views of it. The source text is
// not kept; the statements own what they need.
struct Program {
    std::string chunk;
    std::vector<Stmt> statements;
    bool ran = false;
};

// Defined after Program is complete, so that deleting it runs the destructors of its members.
void ProgramDeleter::operator()(Program* p) const noexcept { delete p; }

namespace {

// A recursive descent parser. tok_ is the current token, not yet consumed, and the lexer stands
// just behind it. Each parse method starts on the first token of its construct and ends on the
// first token after it, so the constructor has to load a token before any of them is called.
class Parser {
public:
    Parser(std::string_view text, std::string_view chunk, std::uint32_t first_line = 1) : lex_(text, chunk, first_line) {
        lex_.next(tok_);
    }

    void parse_program(Program& program) {
        while (tok_.kind != Tok::Eof) {
            if (is_punct(';')) {
                advance();
                continue;
            }
            program.statements.push_back(parse_statement());
        }
    }

    Expr parse_expression(int depth = 0) {
        // Each nested table costs two levels, one for the constructor and one for its fields. With
        // an assignment value starting at 0, the hundredth table inside another is opened at 199
        // and the next one, at 201, is refused. The limit keeps deeply nested text from using up
        // the stack.
        if (depth > kMaxDepth) lex_.fail(tok_.line, tok_.col, "too many nested expressions");
        Expr e;
        e.line = tok_.line;
        e.col = tok_.col;
        switch (tok_.kind) {
            case Tok::Number:
                e.value = Value(tok_.number);
                advance();
                return e;
            case Tok::Text:
                e.value = Value(std::move(tok_.text));
                advance();
                return e;
            case Tok::Punct:
                if (tok_.punct == '-') {
                    advance();
                    // The sign is folded into a number literal and is no general operator: "-5" is
                    // a constant, while "-x" is refused.
                    if (tok_.kind != Tok::Number) expected("a number after '-'");
                    e.value = Value(-tok_.number);
                    advance();
                    return e;
                }
                if (tok_.punct == '{') return parse_constructor(depth + 1);
                expected("an expression");
            case Tok::Name: {
                const std::string_view name(tok_.begin, static_cast<std::size_t>(tok_.end - tok_.begin));
                if (name == "nil") {
                    advance();
                    return e;
                }
                if (name == "true" || name == "false") {
                    e.value = Value(name == "true");
                    advance();
                    return e;
                }
                if (is_reserved(name)) expected("an expression");
                return parse_prefix(depth);
            }
            case Tok::Eof: expected("an expression");
        }
        expected("an expression");
    }

    // Name { .Name | [expr] } without a call.
    Expr parse_path_only() {
        if (tok_.kind != Tok::Name) expected("a name");
        Expr e = parse_reference(0);
        return e;
    }

    bool at_eof() const { return tok_.kind == Tok::Eof; }
    bool is_punct(char c) const { return tok_.kind == Tok::Punct && tok_.punct == c; }
    void advance() { lex_.next(tok_); }
    const Token& token() const { return tok_; }
    Lexer& lexer() { return lex_; }

    [[noreturn]] void expected(const std::string& what) {
        lex_.fail(tok_.line, tok_.col, "expected " + what + " near " + Lexer::describe(tok_));
    }

    std::string_view name_text() const { return {tok_.begin, static_cast<std::size_t>(tok_.end - tok_.begin)}; }

private:
    Stmt parse_statement() {
        // Reserved words arrive as Name tokens, so they must be stopped here; otherwise "local"
        // would be read as the name of a global. They get a message of their own that tells what a
        // text may hold.
        if (tok_.kind != Tok::Name || is_reserved(name_text())) {
            if (tok_.kind == Tok::Name)
                lex_.fail(tok_.line, tok_.col,
                          "unexpected '" + std::string(name_text()) +
                              "': a module text holds only assignments and require");
            expected("a statement");
        }
        Expr lhs = parse_prefix(0);
        Stmt s;
        // A call can stand alone as a statement, and its result is dropped when it runs. Anything
        // else parse_prefix returns is a reference and needs "=" after it.
        if (lhs.kind == ExprKind::Require || lhs.kind == ExprKind::InitTable || lhs.kind == ExprKind::TextGet) {
            s.kind = StmtKind::Call;
            s.value = std::move(lhs);
            return s;
        }
        if (!is_punct('=')) {
            if (is_punct(',')) lex_.fail(tok_.line, tok_.col, "multiple assignment is not supported");
            expected("'='");
        }
        advance();
        s.kind = StmtKind::Assign;
        s.target = std::move(lhs);
        s.value = parse_expression(0);
        return s;
    }

    // Collects the root name and its steps without looking anything up. A name after a dot becomes
    // a constant text key, just as if it were written in brackets, so the Runner treats both forms
    // alike.
    Expr parse_reference(int depth) {
        Expr e;
        e.kind = ExprKind::Ref;
        e.line = tok_.line;
        e.col = tok_.col;
        e.value = Value(name_text());
        advance();
        for (;;) {
            if (is_punct('.')) {
                advance();
                if (tok_.kind != Tok::Name) expected("a field name after '.'");
                Expr step;
                step.line = tok_.line;
                step.col = tok_.col;
                step.value = Value(name_text());
                advance();
                e.sub.push_back(std::move(step));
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

    // Rebuilds the path as text, both to recognise the allowed calls and to name a refused one. A
    // constant text step is written with a dot when it is a plain name, so text["get"] also gives
    // "text.get". A step known only at run time becomes "[...]", which matches no allowed name.
    std::string reference_name(const Expr& ref) const {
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
        // An opening parenthesis, a text or a table right after a reference makes it a call, even
        // on the next line, as line breaks do not separate anything here. The method returns after
        // one call, so the result cannot be indexed or called again.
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
        // A text or a table without parentheses is the only argument, as in require "a".
        if (tok_.kind == Tok::Text) {
            Expr arg;
            arg.line = tok_.line;
            arg.col = tok_.col;
            arg.value = Value(std::move(tok_.text));
            advance();
            e.sub.push_back(std::move(arg));
        } else if (is_punct('{')) {
            e.sub.push_back(parse_constructor(depth + 1));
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
        // Checked while reading, so a wrong module path stops the text before any of its
        // statements has run. The single argument must be a literal; the Runner relies on that and
        // takes its text without evaluating it.
        if (e.kind == ExprKind::Require) {
            if (e.sub.size() != 1 || e.sub[0].kind != ExprKind::Const || !e.sub[0].value.is_text())
                lex_.fail(e.line, e.col, "require expects one module path text");
            if (!Runtime::valid_module_path(e.sub[0].value.text()))
                lex_.fail(e.sub[0].line, e.sub[0].col, "invalid module path " + literal_text(e.sub[0].value));
        }
        return e;
    }

    Expr parse_constructor(int depth) {
        if (depth > kMaxDepth) lex_.fail(tok_.line, tok_.col, "too many nested tables");
        Expr e;
        e.kind = ExprKind::Const;
        e.line = tok_.line;
        e.col = tok_.col;
        TableRef table = Table::make();
        advance();  // {
        // Numbers only the fields without a key. Keyed fields do not advance it: in {5, a = 1, 6}
        // the 6 gets key 2.
        double next_position = 1;
        bool folded = true;  // every field so far was a literal and went into the table
        while (!is_punct('}')) {
            Expr key;
            key.line = tok_.line;
            key.col = tok_.col;
            Expr value;
            if (is_punct('[')) {
                advance();
                key = parse_expression(depth + 1);
                if (!is_punct(']')) expected("']'");
                advance();
                if (!is_punct('=')) expected("'='");
                advance();
                value = parse_expression(depth + 1);
            } else if (tok_.kind == Tok::Name && !is_reserved(name_text()) && next_is_assign()) {
                // Must come before the two advances, since name_text() shows the current token.
                key.value = Value(name_text());
                advance();
                advance();  // =
                value = parse_expression(depth + 1);
            } else {
                key.value = Value(next_position);
                next_position += 1;
                value = parse_expression(depth + 1);
            }
            // Once one field has to wait for the run, all later ones wait too, even literals, so
            // that fields are stored in text order. In {a = x, a = 1}, storing the 1 at once would
            // let the later store of x replace it. Positional keys are already numbered here and
            // are not shifted by waiting.
            if (folded && key.kind == ExprKind::Const && value.kind == ExprKind::Const) {
                if (key.value.is_nil()) lex_.fail(key.line, key.col, "table index is nil");
                if (key.value.is_number() && std::isnan(key.value.number())) lex_.fail(key.line, key.col, "table index is NaN");
                table->set(key.value, std::move(value.value));
            } else {
                folded = false;
                e.sub.push_back(std::move(key));
                e.sub.push_back(std::move(value));
            }
            if (is_punct(',') || is_punct(';')) {
                advance();
                continue;
            }
            if (!is_punct('}')) expected("'}' to close the table opened at line " + std::to_string(e.line));
        }
        advance();  // }
        e.value = Value(std::move(table));
        // With nothing left for the run the node stays a constant, so a table around it can take
        // it in as a literal. This is how whole nested tables are finished during reading.
        if (!e.sub.empty()) e.kind = ExprKind::Ctor;
        return e;
    }

    // Tells a named field "a = 1" from a value that begins with a name. It reads one token into a
    // separate object and puts the lexer back, so tok_ stays on the name. An unreadable next token
    // fails already here.
    bool next_is_assign() {
        const Lexer::State s = lex_.save();
        Token peek;
        lex_.next(peek);
        lex_.restore(s);
        return peek.kind == Tok::Punct && peek.punct == '=';
    }

    Lexer lex_;
    Token tok_;
};

// ---------------------------------------------------------------------------------------------
// Running

class Runner {
public:
    Runner(Runtime& rt, std::string_view chunk) : rt_(rt), chunk_(chunk) {}

    [[noreturn]] void fail(const Expr& at, const std::string& what) const {
        throw Error(std::string(chunk_) + ":" + std::to_string(at.line) + ":" + std::to_string(at.col) + ": " + what);
    }

    // Gives the value of a node and uses the node up: constants and started tables are moved out.
    // Evaluating it a second time would not give the same value.
    Value eval(Expr& e) {
        switch (e.kind) {
            case ExprKind::Const: return std::move(e.value);
            case ExprKind::Ctor: {
                Value t = std::move(e.value);
                // Stores the waiting key and value pairs into the table begun while reading. Nil
                // and NaN keys are refused here as well, because a waiting key has not been
                // checked before, even if it is a literal.
                for (std::size_t i = 0; i + 1 < e.sub.size(); i += 2) {
                    Value k = eval(e.sub[i]);
                    Value v = eval(e.sub[i + 1]);
                    if (k.is_nil()) fail(e.sub[i], "table index is nil");
                    if (k.is_number() && std::isnan(k.number())) fail(e.sub[i], "table index is NaN");
                    t.table()->set(k, std::move(v));
                }
                return t;
            }
            case ExprKind::Ref: {
                Value v = rt_.global(e.value.text());
                // Names the value reached last, for the message. If a.b is nil, reading a.b.c has
                // set this to field 'b' by the time step c finds no table, so the failure names b
                // and not c. A lone name has no steps and gives whatever the global lookup
                // returned.
                std::string described = "global '" + e.value.str() + "'";
                for (Expr& step : e.sub) {
                    Value k = eval(step);
                    if (!v.is_table())
                        fail(step, "attempt to index a " + std::string(type_name(v.type())) + " value (" + described + ")");
                    v = rt_.index(v, k);
                    described = "field " + (k.is_text() ? "'" + k.str() + "'" : literal_text(k));
                }
                return v;
            }
            case ExprKind::Require:
                // Loads the module named by the literal that the parser has checked. As an
                // expression it is nil, so an assignment from require stores nil.
                rt_.load(e.sub[0].value.text());
                return Value();
            case ExprKind::InitTable: {
                // An argument that is already a table comes back as it is, so its contents are
                // kept; anything else, including no argument, gives a new empty table. Further
                // arguments are evaluated and dropped, since they may contain calls or failures of
                // their own.
                Value v = e.sub.empty() ? Value() : eval(e.sub[0]);
                for (std::size_t i = 1; i < e.sub.size(); ++i) eval(e.sub[i]);
                if (v.is_table()) return v;
                return Value(Table::make());
            }
            case ExprKind::TextGet: {
                Values args;
                args.reserve(e.sub.size());
                for (Expr& a : e.sub) args.push_back(eval(a));
                // The arguments are evaluated first, then the function is looked up anew for each
                // call. A text.get put in place by an earlier statement or by a module loaded
                // meanwhile is therefore the one used.
                const Value text_table = rt_.global("text");
                if (!text_table.is_table()) fail(e, "attempt to index a " + std::string(type_name(text_table.type())) + " value (global 'text')");
                const Value fn = rt_.index(text_table, Value("get"));
                if (!fn.is_function()) fail(e, "attempt to call a " + std::string(type_name(fn.type())) + " value (field 'get')");
                Values r = fn.function()->call(rt_, args);
                // Only the first result is kept, and no result counts as nil.
                return r.empty() ? Value() : std::move(r[0]);
            }
        }
        return Value();
    }

    // The target's containers and key are reached first, then the value is computed, as stock readers do.
    void assign(Expr& target, Expr& value) {
        // A plain name has no container to reach, so the value goes straight into the globals.
        if (target.sub.empty()) {
            rt_.set_global(target.value.text(), eval(value));
            return;
        }
        Value container = rt_.global(target.value.text());
        std::string described = "global '" + target.value.str() + "'";
        // Stops before the last step, which is the key to be stored and not a container to walk
        // through.
        for (std::size_t i = 0; i + 1 < target.sub.size(); ++i) {
            Value k = eval(target.sub[i]);
            if (!container.is_table())
                fail(target.sub[i], "attempt to index a " + std::string(type_name(container.type())) + " value (" + described + ")");
            container = rt_.index(container, k);
            described = "field " + (k.is_text() ? "'" + k.str() + "'" : literal_text(k));
        }
        Expr& last = target.sub.back();
        Value k = eval(last);
        if (!container.is_table())
            fail(last, "attempt to index a " + std::string(type_name(container.type())) + " value (" + described + ")");
        // A bad key fails before the value is computed, so calls inside the value have no effect
        // in that case.
        if (k.is_nil()) fail(last, "table index is nil");
        if (k.is_number() && std::isnan(k.number())) fail(last, "table index is NaN");
        // The container is already held at this point. If the value loads a module that puts
        // another table under the same name, the store still goes to the earlier one.
        Value v = eval(value);
        rt_.set_index(container, k, std::move(v));
    }

private:
    Runtime& rt_;
    std::string_view chunk_;
};

}  // namespace

ProgramPtr read_module_text(std::string_view text, std::string_view chunk) {
    ProgramPtr program(new Program());
    program->chunk = std::string(chunk);
    // Given the program's own copy of the chunk name, since the parser keeps a view of it.
    Parser parser(text, program->chunk);
    parser.parse_program(*program);
    return program;
}

void run_program(Runtime& rt, Program& program) {
    if (program.ran) throw Error(program.chunk + ": a read module text runs only once");
    // Set before the first statement, so a run that fails halfway cannot be repeated: its nodes
    // are partly used up. What the statements before the failure did stays in effect.
    program.ran = true;
    Runner runner(rt, program.chunk);
    for (Stmt& s : program.statements) {
        if (s.kind == StmtKind::Call) {
            runner.eval(s.value);
            continue;
        }
        runner.assign(s.target, s.value);
    }
}

void run_module_text(Runtime& rt, std::string_view text, std::string_view chunk) {
    ProgramPtr p = read_module_text(text, chunk);
    run_program(rt, *p);
}

// Reads a path at the start of a longer text and evaluates its steps, but does not look up the
// path itself. first_line lets failures name lines of the text this piece was cut from.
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
    // The parser has already read the token after the path, so consumed ends where that token
    // starts and includes blanks and comments before it: for "a.b = 1" it is 4. The token must be
    // readable, even though it is not part of the path.
    consumed = static_cast<std::size_t>(parser.token().begin - text.data());
    return out;
}

// Reads all expressions before evaluating the first, so a syntax error leaves nothing half done.
// Nil results keep their place in the list.
Values read_values(Runtime& rt, std::string_view text, std::string_view chunk, std::uint32_t first_line) {
    Parser parser(text, chunk, first_line);
    std::vector<Expr> exprs;
    while (!parser.at_eof()) {
        exprs.push_back(parser.parse_expression());
        // The comma is optional and may also come last: "1 2, 3," gives three values, while ",1"
        // and "1,,2" fail. Between a name and a text it is needed, because the two would otherwise
        // be read as a call.
        if (parser.is_punct(',')) parser.advance();
    }
    Runner runner(rt, chunk);
    Values out;
    for (Expr& e : exprs) out.push_back(runner.eval(e));
    return out;
}

// Pairs follow one another without a separator, as in "a=1 b=2"; a comma between them is refused.
// Keys are returned as written, in text order, and one that appears twice is returned twice.
// Nothing is assigned here, and the values are evaluated only after the whole text has been read.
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
