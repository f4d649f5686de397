// The lexer of module texts: tokens with their line and column, read straight from the bytes.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gamelayer/value.hpp"

namespace gamelayer::reader {

// Turns a module text into tokens, one for each call of next, which skips blanks and comments and
// then picks a reader by the first byte. The readers share one cursor, with the start and number
// of its line, and every line break must pass through newline to keep these in step. Names and
// numbers are scanned in place, while quoted and bracketed texts are decoded into new strings.
// Malformed input ends in a thrown Error with a position. A caller can look ahead by saving the
// state and restoring it later.
inline constexpr int kMaxDepth = 200;

// Words of the language are not told apart here: each arrives as Name, and the caller compares its
// spelling.
enum class Tok : std::uint8_t { Eof, Name, Text, Number, Punct };

// Only the field that belongs to kind has meaning. next clears text but leaves number and punct
// from the previous token, so read them only after checking kind.
struct Token {
    Tok kind = Tok::Eof;
    char punct = 0;
    std::uint32_t line = 1, col = 1;
    // begin and end bound the token's raw source bytes, quotes and brackets included. They point
    // into the text given to the Lexer, which must outlive the token.
    const char* begin = nullptr;
    const char* end = nullptr;
    double number = 0;
    StringRef text;
};

// Character classes for the fast scans.
// kSpace: what may start blanks, a line break or a comment (and so needs a closer look).
enum : std::uint8_t { kNameStart = 1, kNameChar = 2, kDigit = 4, kBlank = 8, kSpace = 32 };
// Builds the table at compile time, so a scan classifies a byte with one load instead of several
// range comparisons.
constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> c{};
    for (int i = 'a'; i <= 'z'; ++i) c[static_cast<std::size_t>(i)] = kNameStart | kNameChar;
    for (int i = 'A'; i <= 'Z'; ++i) c[static_cast<std::size_t>(i)] = kNameStart | kNameChar;
    c['_'] = kNameStart | kNameChar;
    for (int i = '0'; i <= '9'; ++i) c[static_cast<std::size_t>(i)] = kNameChar | kDigit;
    c[' '] = c['\t'] = kBlank;
    // The |= adds to the bits already set, so a space and a tab keep kBlank as well.
    for (const char k : {' ', '\t', '\n', '\r', '\f', '\v', '-'}) c[static_cast<unsigned char>(k)] |= kSpace;
    return c;
}
inline constexpr std::array<std::uint8_t, 256> kClass = make_classes();
// The cast matters where char is signed: a byte from 0x80 up would otherwise become a negative
// index.
inline std::uint8_t cls(char c) { return kClass[static_cast<unsigned char>(c)]; }

// Where a quoted text's run of plain bytes from `p` ends: at the first closing `quote`, backslash or
// line break, or at `end`. Sixteen bytes at a time where the machine compares them at once.
[[gnu::always_inline]] inline const char* string_stop(const char* p, const char* end, char quote) {
#if defined(__SSE2__)
    const __m128i q = _mm_set1_epi8(quote), backslash = _mm_set1_epi8('\\'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    // Loading only while sixteen bytes remain keeps the read inside the text; the plain loop below
    // finishes the shorter tail.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, q), _mm_cmpeq_epi8(v, backslash)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        // Each bit of the mask stands for one byte, the lowest for the first, so the count of
        // trailing zeros is the offset of the earliest stop. A mask of 0b1000 gives p + 3.
        if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(hit))) return p + std::countr_zero(bits);
        p += 16;
    }
#endif
    while (p < end && *p != quote && *p != '\\' && *p != '\n' && *p != '\r') ++p;
    return p;
}

inline bool is_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool is_name_char(unsigned char c) { return is_name_start(c) || is_digit(c); }
inline bool is_hex(unsigned char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Valid only for a character that passed is_hex, since anything outside the first two ranges is
// treated as A to F.
inline int hex_value(unsigned char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}


class Lexer {
public:
    // Both text and chunk are kept as views, so their bytes must outlive the lexer. first_line
    // sets the number of the first line, for a text that begins further down in a larger source.
    // The skipped "#" line keeps its line break, which newline later counts, so the following line
    // still gets the right number.
    Lexer(std::string_view text, std::string_view chunk, std::uint32_t first_line = 1)
        : chunk_(chunk), p_(text.data()), end_(text.data() + text.size()), line_start_(text.data()), line_(first_line) {
        // A first line starting with "#" is skipped, as stock interpreters do.
        if (p_ < end_ && *p_ == '#')
            while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
    }

    // Takes the position explicitly because most faults are reported at the token's start, which
    // the cursor has already left.
    [[noreturn]] void fail(std::uint32_t line, std::uint32_t col, const std::string& what) const {
        throw Error(SourcePosition{std::string(chunk_), line, col}, what);
    }
    [[noreturn]] void fail_here(const std::string& what) const { fail(line_, column(p_), what); }

    // Counts bytes from 1: a tab is one column, and a character of three UTF-8 bytes takes three.
    // It holds only for a pointer on the current line, since line_start_ moves at each line break.
    std::uint32_t column(const char* at) const { return static_cast<std::uint32_t>(at - line_start_) + 1; }
    std::string_view chunk() const { return chunk_; }
    const char* position() const { return p_; }

    // The three values belong together: restoring p alone after crossing a line break would give
    // wrong lines and columns in later messages.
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

    // Overwrites the caller's token, so one Token can serve a whole parse. At the end of the text
    // it gives Eof, and does so again on each further call.
    void next(Token& t) {
        skip_space_and_comments();
        // The position is taken after the skipping and before the reading, because a text may span
        // lines and move line_ onward.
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
            // A dot directly before a digit starts a number, so ".5" is one token. This test must
            // come before the switch, which would return the dot alone.
            t.kind = Tok::Number;
            t.number = read_number(t);
        } else if (c == '"' || c == '\'') {
            t.kind = Tok::Text;
            t.text = read_short_string(t);
        } else if (c == '[' && p_ + 1 < end_ && (p_[1] == '[' || p_[1] == '=')) {
            // A "[" before "=" is already committed to a long text, so "[=" without a second "["
            // is an error, not two symbols.
            t.kind = Tok::Text;
            t.text = read_long_string(t, "string");
        } else {
            switch (c) {
                case '=':
                    // Only the single "=" is a token. Without this check "==" would come out as
                    // two of them and the fault would surface later with a vaguer message.
                    if (p_ + 1 < end_ && p_[1] == '=') fail(t.line, t.col, "unexpected symbol near '=='");
                    [[fallthrough]];
                // A minus is always its own token, so a negative number reaches the caller as "-"
                // followed by a Number.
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

    // Meant for messages: the excerpt stops after 40 bytes, and its line breaks become spaces so
    // that a long text stays on one line.
    static std::string describe(const Token& t) {
        if (t.kind == Tok::Eof) return "<eof>";
        std::string s(t.begin, static_cast<std::size_t>(std::min<std::ptrdiff_t>(t.end - t.begin, 40)));
        for (char& ch : s)
            if (ch == '\n' || ch == '\r') ch = ' ';
        return "'" + s + "'";
    }

private:
    static std::string describe_char(unsigned char c) {
        // A byte outside printable ASCII is named by its value, such as "byte 0xc3", because one
        // byte of a longer character cannot be shown alone.
        if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
        static const char* digits = "0123456789abcdef";
        return std::string("byte 0x") + digits[c >> 4] + digits[c & 15];
    }

    // Call it only with the cursor on a line break.
    void newline() {
        // \n, \r, \r\n and \n\r each end one line.
        const char c = *p_++;
        // Only a different second character joins the first, so "\r\n" counts as one line but
        // "\n\n" as two.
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
                    // q looks ahead while p_ stays put, because "--[==" without a second "[" is an
                    // ordinary comment that runs to the end of its line.
                    const char* q = p_ + 1;
                    while (q < end_ && *q == '=') ++q, ++level;
                    if (q < end_ && *q == '[') {
                        // Only the position in dummy is used, so an unclosed comment is reported
                        // at its "--"; the text that was read is dropped.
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
                // Starts over, since more blanks or another comment may follow.
                continue;
            }
            return;
        }
    }

    // Moves the cursor past the numeral and uses the token only for its position in messages.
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
            // A whole hexadecimal numeral uses the integer gathered above, while one with a point
            // or exponent is read again from its source by strtod, which accepts the 0x prefix.
            if (is_float) {
                const std::string copy(start, p_);
                value = std::strtod(copy.c_str(), nullptr);
            } else {
                // So 0xffffffffffffffff becomes -1.
                value = static_cast<double>(static_cast<std::int64_t>(whole));  // wraps like 64-bit integers
            }
        } else {
            std::uint64_t whole = 0;
            int digits = 0;
            while (p_ < end_ && is_digit(static_cast<unsigned char>(*p_))) {
                whole = whole * 10 + static_cast<unsigned>(*p_++ - '0');
                ++digits;
            }
            // Up to 15 digits the integer stays below 2^53 and converts to a double exactly, so
            // the general parser can be skipped. With more digits whole may wrap, but it is then
            // not used.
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
                // from_chars works on the bounded range without a copy or a terminating zero. When
                // the result is out of range it leaves value untouched, so a second reader has to
                // supply it.
                const auto r = std::from_chars(start, p_, value);
                if (r.ec == std::errc::result_out_of_range) {
                    const std::string copy(start, p_);
                    value = std::strtod(copy.c_str(), nullptr);  // gives inf or 0 as stock readers do
                } else if (r.ec != std::errc() || r.ptr != p_) {
                    fail(t.line, t.col, "malformed number near '" + std::string(start, p_) + "'");
                }
            }
        }
        // A numeral must not run into a name or another dot: "3x" and "1.2.3" fail here instead of
        // splitting into two tokens. The rest is consumed first so that the message shows the
        // whole faulty word.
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
        // limit is the largest value the first byte can still carry; each continuation byte takes
        // six bits off cp and costs the first byte one. For 0x20AC the loop stores AC and 82,
        // leaving cp = 2 with limit 0x0f, and the first byte becomes E2, giving E2 82 AC.
        std::uint32_t limit = 0x3f;
        do {
            // Bytes are filled from the back of buf, because the low bits come first while the
            // length is still unknown.
            buf[7 - n++] = static_cast<char>(0x80 | (cp & 0x3f));
            cp >>= 6;
            limit >>= 1;
        } while (cp > limit);
        // The shifted complement of limit sets the leading one bits that tell the sequence's
        // length.
        buf[7 - n] = static_cast<char>((~limit << 1) | cp);
        ++n;
        out.append(buf + 8 - n, static_cast<std::size_t>(n));
    }

    StringRef read_short_string(const Token& t) {
        const char quote = *p_++;
        const char* start = p_;
        // Fast path: no escape before the closing quote.
        const char* q = start;
        q = string_stop(q, end_, quote);
        if (q < end_ && *q == quote) {
            p_ = q + 1;
            // Without escapes the source bytes are already the final text, so no working buffer is
            // built.
            return String::make(std::string_view(start, static_cast<std::size_t>(q - start)));
        }
        // The slow path keeps the plain bytes already scanned and continues at the byte that
        // stopped the scan.
        std::string out(start, q);
        p_ = q;
        for (;;) {
            if (p_ >= end_) fail(t.line, t.col, "unfinished string");
            const char c = *p_;
            if (c == quote) {
                ++p_;
                break;
            }
            // A bare line break cannot stand in a quoted text; one after a backslash can, and is
            // handled among the escapes.
            if (c == '\n' || c == '\r') fail(t.line, t.col, "unfinished string");
            if (c != '\\') {
                out += c;
                ++p_;
                continue;
            }
            // Remembers the column of the backslash for messages. They pair it with line_, not the
            // token's line, since an earlier escaped line break may have moved the text to a later
            // line.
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
                    // Whatever form the source line break has, the text receives a single "\n".
                    out += '\n';
                    newline();
                    break;
                case 'x': {
                    ++p_;
                    // Exactly two digits are required: "\x41" gives 4 * 16 + 1 = 65, the letter A.
                    if (p_ + 1 >= end_ || !is_hex(static_cast<unsigned char>(p_[0])) || !is_hex(static_cast<unsigned char>(p_[1])))
                        fail(line_, esc_col, "invalid escape sequence '\\x'");
                    out += static_cast<char>(hex_value(static_cast<unsigned char>(p_[0])) * 16 + hex_value(static_cast<unsigned char>(p_[1])));
                    p_ += 2;
                    break;
                }
                // Drops all blanks and line breaks that follow, so a text can continue on an
                // indented line without containing the indentation.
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
                        // Checking after each digit stops the loop before cp can overflow, however
                        // many digits follow.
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
                    // Takes at most three digits, so "\0651" is the letter A followed by the
                    // character 1.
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
        // A "[[" or "[=" brought the caller here, but the second bracket after the "=" signs has
        // not been checked until now.
        if (p_ >= end_ || *p_ != '[') fail(t.line, t.col, "invalid long string delimiter");
        ++p_;
        // A line break right after the opening bracket is skipped.
        if (p_ < end_ && (*p_ == '\n' || *p_ == '\r')) newline();
        std::string out;
        // run marks the first byte not yet copied to out. Bytes are appended in blocks, at a line
        // break or at the close.
        const char* run = p_;
        for (;;) {
            if (p_ >= end_) fail(t.line, t.col, std::string("unfinished long ") + what);
            const char c = *p_;
            if (c == ']') {
                const char* q = p_ + 1;
                int l = 0;
                while (q < end_ && *q == '=') ++q, ++l;
                // Closes only with as many "=" signs as the opening had, so a text opened by
                // "[==[" may contain "]]" and "]=]".
                if (l == level && q < end_ && *q == ']') {
                    out.append(run, p_);
                    p_ = q + 1;
                    break;
                }
                // Advances a single byte on a mismatch, because the next "]" may begin the real
                // close: in "]=]]" at level 0 the last two brackets end the text.
                ++p_;
            } else if (c == '\n' || c == '\r') {
                out.append(run, p_);
                // Line breaks of every form are stored as "\n", so the text does not depend on how
                // its file was saved.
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
    // The next unread byte. It may equal end_, so each read through it is preceded by a bounds
    // check.
    const char* p_;
    const char* end_;
    // First byte of the current line, set together with line_ so that columns stay correct.
    const char* line_start_;
    std::uint32_t line_ = 1;
};


}  // namespace gamelayer::reader
