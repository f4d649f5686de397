// The parser of module texts: statements and expressions into a program, before anything runs.
//
// Table constructors made only of literals are built while reading; a constructor that holds a
// global reference or one of the three allowed calls keeps the rest of its fields for the run.
#include "reader/parser.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <new>

#include "core/arena.hpp"
#include "reader/lexer.hpp"
#include "reader/mapped_file.hpp"

namespace gamelayer {

namespace reader {

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string_view chunk, std::uint32_t first_line = 1)
        : lex_(text, chunk, first_line), begin_(text.data()), end_(text.data() + text.size()), depths_() {
        depths_.reserve(kMaxDepth + 8);  // grown as constructors nest: what a depth holds never moves
        if (text.size() >= kLargeText) large_values_.reset(new TextCache<kLargeValueCacheSize>);  // its room not cleared
        lex_.next(tok_);
    }
    ~Parser() { give_back_long_cache(); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // `consumed` is told after each statement how far the reading has come.
    void parse_program(Program& program, const std::function<void(const char*)>& consumed = {}) {
        while (tok_.kind != Tok::Eof) {
            if (is_punct(';')) {
                advance();
                continue;
            }
            const std::uint32_t line = tok_.line, col = tok_.col;
            try {
                program.statements.push_back(parse_statement());
            } catch (const std::bad_alloc&) {
                lex_.fail(line, col, "out of memory");
            }
            // A large module is mostly rows "Root[key] = value" one after the other: while the
            // statements name the root of the one before, they are read straight from the text.
            const Stmt& last = program.statements.back();
            if (last.has_key() && !last.target() && tok_.kind == Tok::Name) {
                const Value root = last.root;
                Stmt* head = &program.statements.back();
                State s = state_of_token();
                bool read = false;
                while (keyed_row(s, root, program, head)) {
                    read = true;
                    if (consumed) consumed(s.p);
                }
                if (read) token_at(s);
            }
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
    static constexpr std::size_t kCacheSize = 1024, kLargeValueCacheSize = 4096, kLongCacheSize = 4096;
    // The most fields of a row whose keys are shared (a table searched without an index), and from
    // which row of a run of rows named alike they are.
    static constexpr std::size_t kShapedMost = 32, kShapedRun = 4;
    // How many names a depth keeps, by place: rows have far fewer fields, and a constructor of
    // thousands of names (a table of display texts or layout entries) would otherwise keep each.
    static constexpr std::size_t kNamesKept = 256;
    // A text at least this large reads its short value texts through a cache of their own.
    static constexpr std::size_t kLargeText = std::size_t{1} << 20;

    // Caches of the texts read last, so that field names and literals that repeat on every row skip
    // the text pool and share one text. A slot knows its bytes by their first and last eight.
    struct CacheSlot {
        std::uint64_t head = 0, tail = 0;
        std::uint32_t size = 0;
        bool reserved = false;
        StringRef text;
    };

    // A field name of the constructor read last at some depth, by place: the name the next
    // constructor there is likely to have at the same place. Names of up to sixteen bytes are
    // compared as two words, and so is "name = " where it fits in them.
    // The short value texts a row's field has had lately (written plainly in double quotes): how
    // many, how many of them were new (in neither the cache nor the pool), and how many more the
    // field takes as texts of its own.
    struct FieldTexts {
        std::uint16_t looks = 0, fresh = 0;
        std::uint32_t own = 0;
    };

    struct ShapeName {
        StringRef name;
        Value key;                                   // the name as a key
        std::uint64_t head = 0, tail = 0;            // the name's bytes, zeros past its end
        std::uint64_t head_mask = 0, tail_mask = 0;  // which bytes of the two words are the name's
        std::uint64_t assign_head = 0, assign_tail = 0;            // "name = " likewise, when it fits in
        std::uint64_t assign_head_mask = 0, assign_tail_mask = 0;  // sixteen bytes (no mask otherwise)
        std::size_t assign_size = 0;                               // the bytes of "name = "
        std::uint64_t next_head = 0, next_tail = 0;                // ", name = " likewise: the field
        std::uint64_t next_head_mask = 0, next_tail_mask = 0;      // after another one, as rows are
        std::size_t next_size = 0;                                 // written
        FieldTexts texts;                                          // how the field's texts are taken

        // Up to sixteen bytes as one number, the first in its lowest byte (zeros past the end); only
        // the bytes themselves are read, and no byte goes through memory on its way to the words.
        using Bits = __uint128_t;
        static std::uint64_t low_bytes(const char* p, std::size_t n) {  // n <= 8
            if (n >= 4) {
                std::uint32_t lo, hi;  // overlapping when n < 8: the bytes in both are the same
                std::memcpy(&lo, p, 4);
                std::memcpy(&hi, p + n - 4, 4);
                return lo | static_cast<std::uint64_t>(hi) << (8 * (n - 4));
            }
            if (n == 0) return 0;
            const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
            return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
        }
        static Bits bits_of(std::string_view bytes) {  // at most sixteen
            const std::size_t n = bytes.size(), first = std::min<std::size_t>(n, 8);
            const Bits lo = low_bytes(bytes.data(), first);
            return n > 8 ? lo | static_cast<Bits>(low_bytes(bytes.data() + 8, n - 8)) << 64 : lo;
        }
        static Bits mask_of(std::size_t n) { return n >= 16 ? ~Bits{0} : (Bits{1} << (8 * n)) - 1; }
        // `bits` of `size` bytes into two words and which of their bytes they fill.
        static void words(Bits bits, std::size_t size, std::uint64_t& a, std::uint64_t& b, std::uint64_t& a_mask, std::uint64_t& b_mask) {
            const Bits mask = mask_of(size);
            a = static_cast<std::uint64_t>(bits);
            b = static_cast<std::uint64_t>(bits >> 64);
            a_mask = static_cast<std::uint64_t>(mask);
            b_mask = static_cast<std::uint64_t>(mask >> 64);
        }
        void set(const StringRef& n) {
            name = n;
            key = Value(n);
            texts = FieldTexts();
            head = tail = head_mask = tail_mask = 0;
            assign_head = assign_tail = assign_head_mask = assign_tail_mask = 0;
            next_head = next_tail = next_head_mask = next_tail_mask = 0;
            const std::string_view v = n->view();
            assign_size = v.size() + 3;
            next_size = v.size() + 5;
            if (v.size() > 16) return;
            const Bits name_bits = bits_of(v);
            words(name_bits, v.size(), head, tail, head_mask, tail_mask);
            assignment_words("", v.size(), name_bits, assign_head, assign_tail, assign_head_mask, assign_tail_mask);
            assignment_words(", ", v.size(), name_bits, next_head, next_tail, next_head_mask, next_tail_mask);
        }
        // `before`, the name (`size` bytes, `name` its bits) and " = " into two words and their
        // masks, when they fit in sixteen bytes (the masks are left zero otherwise).
        template <std::size_t N>
        static void assignment_words(const char (&before)[N], std::size_t size, Bits name, std::uint64_t& a, std::uint64_t& b,
                                     std::uint64_t& a_mask, std::uint64_t& b_mask) {
            constexpr std::size_t kBefore = N - 1;
            const std::size_t total = kBefore + size + 3;
            if (total > 16) return;
            const Bits pattern = bits_of(std::string_view(before, kBefore)) | name << (8 * kBefore) |
                                 bits_of(" = ") << (8 * (kBefore + size));
            words(pattern, total, a, b, a_mask, b_mask);
        }
        // Where the value begins when the text at `p` begins with "name = "; null otherwise.
        [[gnu::always_inline]] const char* match_assign(const char* p, const char* end) const {
            if (assign_head_mask != 0 && end - p > 16) {
                std::uint64_t a, b;
                std::memcpy(&a, p, 8);
                std::memcpy(&b, p + 8, 8);
                if ((a & assign_head_mask) != assign_head || (b & assign_tail_mask) != assign_tail) return nullptr;
                return p + assign_size;
            }
            const char* r = match(p, end);
            if (!r || end - r <= 3 || r[0] != ' ' || r[1] != '=' || r[2] != ' ') return nullptr;
            return r + 3;
        }
        // Where the value begins when the text at `p` begins with ", name = " (the field written
        // right after the one before); null otherwise, or when the name is too long to compare so.
        [[gnu::always_inline]] const char* match_next_assign(const char* p, const char* end) const {
            if (next_head_mask == 0 || end - p <= 16) return nullptr;
            std::uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + 8, 8);
            if ((a & next_head_mask) != next_head || (b & next_tail_mask) != next_tail) return nullptr;
            return p + next_size;
        }
        // Where the name ends when the text at `p` begins with it followed by no name character;
        // null otherwise.
        const char* match(const char* p, const char* end) const {
            if (!name) return nullptr;
            const std::size_t n = name->size();
            if (n <= 16 && end - p > 16) {
                std::uint64_t a, b;
                std::memcpy(&a, p, 8);
                std::memcpy(&b, p + 8, 8);
                if ((a & head_mask) != head || (b & tail_mask) != tail || (cls(p[n]) & kNameChar)) return nullptr;
                return p + n;
            }
            if (static_cast<std::size_t>(end - p) > n && std::memcmp(p, name->view().data(), n) == 0 && !(cls(p[n]) & kNameChar))
                return p + n;
            return nullptr;
        }
    };

    // A cache of texts by their bytes, direct-mapped. Its slots are made when first used, so that a
    // parser for a small text does not clear them all.
    template <std::size_t N>
    class TextCache {
    public:
        TextCache() = default;
        TextCache(const TextCache&) = delete;
        TextCache& operator=(const TextCache&) = delete;
        ~TextCache() { clear(); }
        // Every slot emptied (the texts it held let go), as before its first use.
        void clear() noexcept {
            for (std::size_t w = 0; w < N / 64; ++w)
                for (std::uint64_t bits = made_[w]; bits; bits &= bits - 1)
                    std::launder(reinterpret_cast<CacheSlot*>(room_) + w * 64 + static_cast<std::size_t>(std::countr_zero(bits)))->~CacheSlot();
            std::fill(std::begin(made_), std::end(made_), 0);
        }
        // `hash` is a product whose highest bits are the best mixed: they choose the slot.
        CacheSlot& slot(std::uint64_t hash) {
            const std::size_t i = static_cast<std::size_t>(hash >> (64 - std::countr_zero(N)));
            CacheSlot* slot = std::launder(reinterpret_cast<CacheSlot*>(room_) + i);
            std::uint64_t& word = made_[i >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (i & 63);
            if ((word & bit) == 0) {
                new (slot) CacheSlot();
                word |= bit;
            }
            return *slot;
        }

    private:
        alignas(CacheSlot) unsigned char room_[N * sizeof(CacheSlot)];
        std::uint64_t made_[N / 64] = {};  // which slots of room_ hold a CacheSlot
    };

    // The slot of the cache that holds these bytes, filled with a new text when it held others:
    // names and texts of up to 24 bytes (pooled) in the small cache, longer ones up to the pool's
    // length (texts of their own) in the large one, made when first needed. A large module's value
    // texts (`kValue`) of up to 24 bytes have a small cache of their own, of more slots.
    template <bool kValue = false>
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
        if (n > 24) return cached_long(bytes, head, tail);
        const std::uint64_t h = (head ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n) * 0x9E3779B97F4A7C15ull;
        CacheSlot& slot = kValue && large_values_ ? large_values_->slot(h) : short_texts_.slot(h);
        if (holds(slot, bytes, head, tail)) return slot;
        fill(slot, bytes, head, tail, true);
        slot.reserved = is_reserved_word(bytes);
        return slot;
    }

    [[gnu::noinline]] CacheSlot& cached_long(std::string_view bytes, std::uint64_t head, std::uint64_t tail) {
        const std::size_t n = bytes.size();
        // The bytes between count too: texts that differ only there (a number in a description)
        // must not all fall on one slot. Three words cover them up to 40 bytes.
        std::uint64_t a, b, c;
        std::memcpy(&a, bytes.data() + 8, 8);
        std::memcpy(&b, bytes.data() + n / 2 - 4, 8);
        std::memcpy(&c, bytes.data() + n - 16, 8);
        const std::uint64_t x = head ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n ^ (a * 0x94D049BB133111EBull) ^
                                (b * 0xBF58476D1CE4E5B9ull) ^ (c * 0xD6E8FEB86659FD93ull);
        if (!long_texts_) long_texts_ = take_long_cache();
        CacheSlot& slot = long_texts_->slot(x * 0x9E3779B97F4A7C15ull);
        if (++long_looks_ == kLongWindow) seldom_repeated();
        if (holds(slot, bytes, head, tail)) {
            ++long_hits_;
            return slot;
        }
        fill(slot, bytes, head, tail, false);
        slot.reserved = false;
        return slot;
    }

    // Texts of 25 to 40 bytes that hardly ever repeat (a description of its own in every row) skip
    // the cache for a while: filling its slots would only let go of texts read long before. The
    // cache is tried again after that, for the rows that come next.
    static constexpr std::uint32_t kLongWindow = 4096, kLongSkipped = 15 * kLongWindow;
    [[gnu::noinline]] void seldom_repeated() noexcept {
        if (long_hits_ < kLongWindow / 16) long_skip_ = kLongSkipped;
        long_looks_ = long_hits_ = 0;
    }

    // The large cache is kept, emptied, for the next reading that needs one: start-up reads dozens of
    // files one after the other, and fresh memory costs a page fault for each page first written.
    using LongCache = TextCache<kLongCacheSize>;
    static std::unique_ptr<LongCache>& spare_long_cache() {
        static auto* spare = new std::unique_ptr<LongCache>();  // never destroyed: it holds no text
        return *spare;
    }
    static std::unique_ptr<LongCache> take_long_cache() {
        std::unique_ptr<LongCache>& spare = spare_long_cache();
        if (spare) return std::move(spare);
        return std::unique_ptr<LongCache>(new LongCache);  // its room not cleared
    }
    void give_back_long_cache() noexcept {
        if (!long_texts_) return;
        long_texts_->clear();
        std::unique_ptr<LongCache>& spare = spare_long_cache();
        if (!spare) spare = std::move(long_texts_);
    }

    // Whether the slot holds these bytes, whose first and last eight are `head` and `tail`. The
    // bytes between (texts of 17 to 40 bytes) are compared eight at a time from the ninth on: a
    // word that reaches into the last eight compares bytes already known equal.
    [[gnu::always_inline]] static bool holds(const CacheSlot& slot, std::string_view bytes, std::uint64_t head, std::uint64_t tail) {
        const std::size_t n = bytes.size();
        if (!(slot.text && slot.size == n && slot.head == head && slot.tail == tail)) return false;
        if (n <= 16) return true;
        const char* const a = slot.text->view().data();
        const char* const b = bytes.data();
        if (n > 40) return std::memcmp(a + 8, b + 8, n - 16) == 0;
        const auto same = [a, b](std::size_t at) {
            std::uint64_t x, y;
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            return x == y;
        };
        return same(8) && (n <= 24 || same(16)) && (n <= 32 || same(24));
    }

    // The slot filled with a new text of these bytes, `pooled` or of its own.
    [[gnu::always_inline]] static void fill(CacheSlot& slot, std::string_view bytes, std::uint64_t head, std::uint64_t tail, bool pooled) {
        // The text the slot lets go of was read long ago and is likely out of the cache: it is
        // fetched while the new text is made.
        if (slot.text) __builtin_prefetch(slot.text.get(), 1);
        slot.text = pooled ? String::make(bytes) : String::make_unpooled(bytes);
        slot.head = head;
        slot.tail = tail;
        slot.size = static_cast<std::uint32_t>(bytes.size());
    }

    // How fast_value makes a quoted text: as a value, as a key (through the cache of names), or as a
    // key of a constructor so large that its keys are not the next one's (straight to the pool).
    enum class TextAs : std::uint8_t { Value, Key, OnceKey };
    Value text_as(TextAs as, std::string_view bytes) {
        if (as == TextAs::Value) return value_text(bytes);
        if (as == TextAs::Key) return cached_text(bytes);
        return Value(bytes);
    }

    Value cached_text(std::string_view bytes) {
        if (bytes.size() > 24) return Value(bytes);
        return Value(cached(bytes).text);
    }

    // A text read as a value that is not a key. Up to 24 bytes it is pooled like a name; a longer
    // one is a text of its own (most are descriptions and names met once, which need no place in
    // the pool), shared through the cache with the rows that repeat it up to the pool's length.
    Value value_text(std::string_view bytes) {
        if (bytes.size() > String::kPooledLimit) return Value(String::make_unpooled(bytes));
        if (bytes.size() > 24 && long_skip_ > 0) {
            --long_skip_;
            return Value(String::make_unpooled(bytes));
        }
        return Value(cached<true>(bytes).text);
    }

    // A short value text of a row's field. A field whose texts are nearly all new (a name of its
    // own in every row) takes them as texts of their own for a while, past the cache and the pool,
    // where each would cost a miss of the processor's caches to place and another to remove. Its
    // texts are looked at again after that, for the rows that come next.
    static constexpr std::uint16_t kFieldWindow = 256;
    static constexpr std::uint32_t kFieldOwn = 15 * kFieldWindow;
    Value field_text(std::string_view bytes, FieldTexts& f) {
        if (f.own > 0) {
            --f.own;
            return Value(String::make_unpooled(bytes));
        }
        CacheSlot& slot = cached<true>(bytes);
        // Held by the cache alone: made just now (or let go of by all that read it before).
        if (slot.text->refs == 1) ++f.fresh;
        if (++f.looks == kFieldWindow) {
            if (f.fresh >= kFieldWindow - kFieldWindow / 16) f.own = kFieldOwn;
            f.looks = f.fresh = 0;
        }
        return Value(slot.text);
    }

    Stmt parse_statement() {
        if (tok_.kind != Tok::Name || is_reserved_word(name_text())) {
            if (tok_.kind == Tok::Name)
                lex_.fail(tok_.line, tok_.col,
                          "unexpected '" + std::string(name_text()) +
                              "': a module text holds only assignments and require");
            expected("a statement");
        }
        Stmt s;
        s.line = tok_.line;
        s.col = tok_.col;
        if (keyed_head(s)) {
            Expr dyn;
            if (!parse_expr(s.value, dyn, 0)) s.more().dynamic = std::make_unique<Expr>(std::move(dyn));
            return s;
        }
        Expr lhs = parse_prefix(0);
        if (lhs.kind == ExprKind::Require || lhs.kind == ExprKind::InitTable || lhs.kind == ExprKind::TextGet ||
            lhs.kind == ExprKind::TextKey) {
            s.more().dynamic = std::make_unique<Expr>(std::move(lhs));
            return s;
        }
        if (!is_punct('=')) {
            if (is_punct(',')) lex_.fail(tok_.line, tok_.col, "multiple assignment is not supported");
            expected("'='");
        }
        advance();
        if (lhs.sub.size() == 1 && lhs.sub[0].kind == ExprKind::Const) {
            s.key = std::move(lhs.sub[0].value);
            s.key_line = lhs.sub[0].line;
            s.key_col = lhs.sub[0].col;
            s.root = std::move(lhs.value);
        } else if (lhs.sub.empty()) {
            s.root = std::move(lhs.value);
        } else {
            s.more().target = std::make_unique<Expr>(std::move(lhs));
        }
        Expr dyn;
        if (!parse_expr(s.value, dyn, 0)) s.more().dynamic = std::make_unique<Expr>(std::move(dyn));
        return s;
    }

    // "Name[literal] =", the statement that fills a large module row by row, read straight from
    // the text (tok_ is the name): the root, the key and its place go into `s`, and tok_ moves to
    // the value. False, with nothing changed, for any other beginning.
    bool keyed_head(Stmt& s) {
        if (tok_.end >= end_ || *tok_.end != '[') return false;
        State k = state_of_token();
        k.p = tok_.end;
        Value key;
        std::uint32_t key_line = 0, key_col = 0;
        if (!bracketed_key(k, key, key_line, key_col)) return false;
        s.root = cached_text(name_text());
        s.key = std::move(key);
        s.key_line = key_line;
        s.key_col = key_col;
        token_at(k);
        return true;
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
                if (is_reserved_word(name)) expected("an expression");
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

    // Skips blanks, line breaks and line comments; false at a comment that may be a long one
    // ("--[") or another character that needs the lexer.
    [[gnu::always_inline]] bool skip_blanks(State& s) const {
        // The common cases: nothing to skip, or one space before what follows.
        const char* p = s.p;
        if (p + 1 < end_) {
            if (!(cls(p[0]) & kSpace)) return true;
            if (p[0] == ' ' && !(cls(p[1]) & kSpace)) {
                s.p = p + 1;
                return true;
            }
        } else if (p < end_ && !(cls(*p) & kSpace)) {
            return true;
        }
        return skip_some_blanks(s);
    }
    [[gnu::noinline]] bool skip_some_blanks(State& s) const {
        // First a line break and the tabs or spaces that indent the next line, the way rows and
        // fields are laid out; "\n\r" is one break, left to the loop.
        if (s.p + 1 < end_ && *s.p == '\n' && s.p[1] != '\r') {
            const char* p = s.p + 1;
            while (p < end_ && (*p == '\t' || *p == ' ')) ++p;
            ++s.line;
            s.line_start = s.p + 1;
            s.p = p;
            if (p < end_ && !(cls(*p) & kSpace) && *p != '-') return true;
        }
        for (;;) {
            if (s.p >= end_) return true;
            const char c = *s.p;
            if (cls(c) & kBlank || c == '\f' || c == '\v') {
                ++s.p;
            } else if (c == '\n' || c == '\r') {
                const char first = *s.p++;
                if (s.p < end_ && (*s.p == '\n' || *s.p == '\r') && *s.p != first) ++s.p;
                ++s.line;
                s.line_start = s.p;
            } else if (c == '-' && s.p + 1 < end_ && s.p[1] == '-') {
                if (s.p + 2 < end_ && s.p[2] == '[') return false;
                s.p += 2;
                while (s.p < end_ && *s.p != '\n' && *s.p != '\r') ++s.p;
            } else {
                return true;
            }
        }
    }

    // Whether an "=" that is not "==" is at `p`.
    bool assign_at(const char* p) const { return p < end_ && *p == '=' && !(p + 1 < end_ && p[1] == '='); }

    // "[number] =" or "[text] =" read straight from the text, `k` at the "[": the key and its place,
    // `k` left after the "=". False for any other form (the token path then reads it).
    bool bracketed_key(State& k, Value& key, std::uint32_t& line, std::uint32_t& col, TextAs as = TextAs::Key) {
        State at = k;
        ++at.p;
        if (!skip_blanks(at) || at.p >= end_ || !(*at.p == '"' || *at.p == '\'' || *at.p == '-' || (cls(*at.p) & kDigit)))
            return false;
        line = at.line;
        col = column_of(at);
        if (cls(*at.p) & kDigit) {
            if (!read_number(at.p, key)) return false;
        } else {
            bool is_const = true;  // a key's text or number makes no expression: no_expr_ stays empty
            if (!fast_value(at, key, no_expr_, is_const, 0, as)) return false;
        }
        if (!skip_blanks(at) || at.p >= end_ || *at.p != ']') return false;
        ++at.p;
        if (!skip_blanks(at) || !assign_at(at.p)) return false;
        ++at.p;
        k = at;
        return true;
    }

    // One statement "Root[literal] = value" read straight from the text at `s` (blanks before it
    // skipped), `root` being the name of the statement before: appended to the program, with `s`
    // left after it. False, with `s` after the blanks and nothing read, for any other statement or
    // a value that needs the tokens (which then read the statement from its start).
    // A row whose value is a literal and whose key is on its line goes after `head` (the statement
    // before it, or the last one read here) as a Row; any other becomes the statement `head`.
    bool keyed_row(State& s, const Value& root, Program& program, Stmt*& head) {
        if (!skip_blanks(s)) return false;
        const std::string_view name = root.text();
        if (static_cast<std::size_t>(end_ - s.p) <= name.size() || std::memcmp(s.p, name.data(), name.size()) != 0 ||
            s.p[name.size()] != '[')
            return false;
        const std::uint32_t line = s.line, col = column_of(s);
        try {
            State k = s;
            k.p += name.size();
            Value key, value;
            std::uint32_t key_line = 0, key_col = 0;
            if (!bracketed_key(k, key, key_line, key_col) || !skip_blanks(k)) return false;
            Expr& dyn = row_value_;
            bool is_const = true;
            if (!fast_value(k, value, dyn, is_const, 0)) {
                dyn = Expr();
                return false;
            }
            if (is_const && key_line == line && col <= Row::kMostColumn && key_col - col <= Row::kMostKeyAfter) {
                Row& r = program.rows.emplace_back();
                r.key = std::move(key);
                r.value = std::move(value);
                r.line = line;
                r.place = col | (key_col - col) << 24;
                ++head->more().rows;
                s = k;
                return true;
            }
            Stmt& st = program.statements.emplace_back();
            head = &st;
            st.line = line;
            st.col = col;
            st.key_line = key_line;
            st.key_col = key_col;
            st.root = root;
            st.key = std::move(key);
            if (is_const)
                st.value = std::move(value);
            else
                st.more().dynamic = std::make_unique<Expr>(std::move(dyn));
            dyn = Expr();
            s = k;
            return true;
        } catch (const std::bad_alloc&) {
            lex_.fail(line, col, "out of memory");
        }
    }

    // A number of up to fifteen digits, with a fraction or not, at `p` (a digit, or "-" and a digit):
    // `p` is left after it. False for any other number (hexadecimal, an exponent, more digits).
    [[gnu::always_inline]] bool read_number(const char*& p, Value& out) const {
        const bool negative = *p == '-';
        const char* q = negative ? p + 1 : p;
        if (*q == '0' && q + 1 < end_ && (q[1] == 'x' || q[1] == 'X')) return false;
        // Far from the end, fifteen digits, a point and the byte after them are all inside the text.
        if (end_ - q > 20) return number_digits<false>(p, q, negative, out);
        return number_digits<true>(p, q, negative, out);
    }
    template <bool kNearEnd>
    [[gnu::always_inline]] bool number_digits(const char*& p, const char* q, bool negative, Value& out) const {
        const auto digit_at = [this](const char* at) {
            return (!kNearEnd || at < end_) && static_cast<unsigned char>(*at - '0') < 10;
        };
        std::uint64_t v = 0;
        int n = 0;
        while (digit_at(q) && n < 15) {
            v = v * 10 + static_cast<unsigned>(*q - '0');
            ++q;
            ++n;
        }
        // A fraction of a few digits: all the digits as a whole number over a power of ten. Both
        // are exact, and the division rounds once, so this is the number the text stands for.
        int fraction = 0;
        if ((!kNearEnd || q < end_) && *q == '.' && digit_at(q + 1)) {
            ++q;
            while (digit_at(q) && n < 15) {
                v = v * 10 + static_cast<unsigned>(*q - '0');
                ++q;
                ++n;
                ++fraction;
            }
        }
        if ((!kNearEnd || q < end_) && ((cls(*q) & kNameChar) || *q == '.')) return false;  // exponent, long or malformed
        static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double d = fraction ? static_cast<double>(v) / kTens[fraction] : static_cast<double>(v);
        out = Value(negative ? -d : d);
        p = q;
        return true;
    }

    // The commonest values of a row, a number or a text without escapes in double quotes, read
    // where they stand; anything else through fast_value.
    [[gnu::always_inline]] bool quick_value(State& s, Value& out, Expr& dyn, bool& is_const, int depth, FieldTexts* field = nullptr) {
        const char* p = s.p;
        if (p < end_) {
            if (cls(*p) & kDigit) {
                if (read_number(p, out)) {
                    s.p = p;
                    return true;
                }
            } else if (*p == '"') {
                const char* q = string_stop(p + 1, end_, '"');
                if (q < end_ && *q == '"') {
                    const std::string_view bytes(p + 1, static_cast<std::size_t>(q - p - 1));
                    out = field && bytes.size() <= 24 ? field_text(bytes, *field) : value_text(bytes);
                    s.p = q + 1;
                    return true;
                }
            }
        }
        return fast_value(s, out, dyn, is_const, depth);
    }

    // A literal value read straight from the text. False (with `s` unchanged) for anything else. A
    // text that is to be a `key` is pooled.
    bool fast_value(State& s, Value& out, Expr& dyn, bool& is_const, int depth, TextAs as = TextAs::Value) {
        if (s.p >= end_) return false;
        const char* p = s.p;
        const char c = *p;
        if (cls(c) & kDigit || (c == '-' && p + 1 < end_ && (cls(p[1]) & kDigit))) {
            if (!read_number(p, out)) return false;
            is_const = true;
            s.p = p;
            return true;
        }
        if (c == '"' || c == '\'') {
            const char* q = p + 1;
            q = string_stop(q, end_, c);
            if (q < end_ && *q == '\\' && decode_simple_escapes(p + 1, c, q)) {
                const std::string_view bytes(unescaped_.data(), unescaped_size_);
                out = text_as(as, bytes);
                is_const = true;
                s.p = q + 1;
                return true;
            }
            if (q < end_ && *q == '\\') {  // other escapes: the lexer reads the value
                lex_.restore(s);
                Token t;
                lex_.next(t);
                out = Value(std::move(t.text));
                is_const = true;
                s = lex_.save();
                return true;
            }
            if (q >= end_ || *q != c) return false;  // a line break or the end: the lexer reports it
            const std::string_view bytes(p + 1, static_cast<std::size_t>(q - p - 1));
            out = text_as(as, bytes);
            is_const = true;
            s.p = q + 1;
            return true;
        }
        if (c == '{') {
            if (depth + 1 > kMaxDepth) return false;
            const std::uint32_t line = s.line, col = column_of(s);
            ++s.p;
            is_const = read_constructor(s, out, dyn, depth + 1, line, col);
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
            } else if (name == "text" && as == TextAs::Value && text_get_call(s, q, dyn)) {
                is_const = false;
                return true;
            } else {
                return false;
            }
            is_const = true;
            s.p = q;
            return true;
        }
        return false;
    }

    // `text.get("key")` written without blanks and with a plain key, the way layout tables look up
    // their display texts, read straight from the text into the call it stands for (as the tokens
    // would make it); `q` is after "text". False, with nothing changed, for any other form.
    bool text_get_call(State& s, const char* q, Expr& dyn) {
        if (end_ - q < 8 || std::memcmp(q, ".get(\"", 6) != 0) return false;
        const char* open = q + 5;
        const char* close = string_stop(open + 1, end_, '"');
        if (end_ - close < 2 || close[0] != '"' || close[1] != ')') return false;
        const std::string_view key(open + 1, static_cast<std::size_t>(close - open - 1));
        dyn.kind = ExprKind::TextKey;
        dyn.line = s.line;
        dyn.col = column_of(s);
        dyn.value = cached_text(key);
        dyn.sub.clear();
        s.p = close + 2;
        return true;
    }

    [[gnu::always_inline]] void append_unescaped(const char* bytes, std::size_t n) {
        if (unescaped_size_ + n > unescaped_.size()) more_unescaped(n);
        if (n) std::memcpy(unescaped_.data() + unescaped_size_, bytes, n);
        unescaped_size_ += n;
    }
    [[gnu::noinline]] void more_unescaped(std::size_t n) {
        unescaped_.resize(std::max(unescaped_.size() * 2, unescaped_size_ + n + 64));
    }

    // The bytes of a quoted text from `from` to its closing `quote` into unescaped_, when every
    // escape in it is one of a single character (\n, \t, \\, \" ...); `q` is at the first
    // backslash and is left at the closing quote. False for anything else (a line break, another
    // escape, the end of the text): the lexer then reads the text and reports what is wrong.
    bool decode_simple_escapes(const char* from, char quote, const char*& q) {
        unescaped_size_ = 0;
        append_unescaped(from, static_cast<std::size_t>(q - from));
        const char* r = q;
        for (;;) {
            if (r >= end_) return false;
            const char c = *r;
            if (c == quote) break;
            if (c == '\\') {
                if (r + 1 >= end_) return false;
                char e;
                switch (r[1]) {
                    case 'n': e = '\n'; break;
                    case 't': e = '\t'; break;
                    case 'r': e = '\r'; break;
                    case '\\': e = '\\'; break;
                    case '"': e = '"'; break;
                    case '\'': e = '\''; break;
                    case 'a': e = '\a'; break;
                    case 'b': e = '\b'; break;
                    case 'f': e = '\f'; break;
                    case 'v': e = '\v'; break;
                    default: return false;
                }
                r += 2;
                const char* run = string_stop(r, end_, quote);  // the plain bytes up to the next stop
                append_unescaped(&e, 1);
                append_unescaped(r, static_cast<std::size_t>(run - r));
                r = run;
                continue;
            }
            return false;  // a line break
        }
        q = r;
        return true;
    }

    bool parse_constructor(Value& out, Expr& dyn, int depth) {
        if (depth > kMaxDepth) lex_.fail(tok_.line, tok_.col, "too many nested tables");
        const std::uint32_t line = tok_.line, col = tok_.col;
        State s = lex_.save();  // right after "{"
        const bool result = read_constructor(s, out, dyn, depth, line, col);
        token_at(s);
        return result;
    }

    // The entries of a constructor being read, as a vector holds them; once a table has taken them
    // over (Table::make_from leaves nothing in them), they are let go without a look at each.
    class EntryBuffer {
    public:
        EntryBuffer() = default;
        EntryBuffer(EntryBuffer&& o) noexcept : data_(o.data_), size_(o.size_), capacity_(o.capacity_) {
            o.data_ = nullptr;
            o.size_ = o.capacity_ = 0;
        }
        EntryBuffer& operator=(EntryBuffer&&) = delete;
        ~EntryBuffer() {
            clear();
            if (data_) detail::PageRoom<Table::Entry>().deallocate(data_, capacity_);
        }
        std::size_t size() const noexcept { return size_; }
        Table::Entry* data() noexcept { return data_; }
        Table::Entry* begin() noexcept { return data_; }
        Table::Entry* end() noexcept { return data_ + size_; }
        const Table::Entry* begin() const noexcept { return data_; }
        const Table::Entry* end() const noexcept { return data_ + size_; }
        Table::Entry& operator[](std::size_t i) noexcept { return data_[i]; }
        [[gnu::always_inline]] Table::Entry& emplace_back() {
            if (size_ == capacity_) grow();
            return *new (data_ + size_++) Table::Entry();
        }
        [[gnu::always_inline]] void push_back(Table::Entry&& e) {
            if (size_ == capacity_) grow();
            new (data_ + size_++) Table::Entry(std::move(e));
        }
        void pop_back() noexcept { data_[--size_].~Entry(); }
        // The first `n` kept (no more than there are).
        void resize(std::size_t n) noexcept {
            while (size_ > n) pop_back();
        }
        void clear() noexcept { resize(0); }
        // Emptied when every entry holds nothing, as Table::make_from leaves them.
        void forget_emptied() noexcept { size_ = 0; }

    private:
        // A value is its bits: entries move to larger room as bytes.
        void grow() {
            const std::size_t capacity = capacity_ < 16 ? 16 : capacity_ * 2;
            Table::Entry* const room = detail::PageRoom<Table::Entry>().allocate(capacity);
            if (size_) std::memcpy(static_cast<void*>(room), static_cast<const void*>(data_), size_ * sizeof(Table::Entry));
            if (data_) detail::PageRoom<Table::Entry>().deallocate(data_, capacity_);
            data_ = room;
            capacity_ = capacity;
        }
        Table::Entry* data_ = nullptr;
        std::size_t size_ = 0, capacity_ = 0;
    };

    // The fields of one constructor being read. Literal fields go into `literal` in the text's order.
    // A field with a literal key and a value that is not a literal keeps its place there with a
    // stand-in value, its expressions in `later`: the run sets the value in place, so the table's
    // order stays the text's. A key that is not a literal, a nil key after a stand-in, or stand-ins
    // whose keys are not all distinct make the fields from the first field that is not a literal on
    // run in order instead (`ordered`), each as written.
    // One is kept for each depth, so that reading a constructor makes none of its vectors anew.
    struct Fields {
        struct Later {
            std::size_t index;         // in literal, which holds the key
            std::uint32_t line, col;  // of the key
            Expr value;
        };
        EntryBuffer literal;
        Exprs ordered;  // key, value pairs
        bool in_order = false;
        std::vector<Later, detail::PageRoom<Later>> later;
        std::vector<std::pair<std::uint32_t, std::uint32_t>, detail::PageRoom<std::pair<std::uint32_t, std::uint32_t>>>
            places;  // of the literal fields from the first stand-in on
        Expr spare;  // a nested constructor that is not a literal, read by the fast path

        void reset() {
            literal.clear();
            ordered.clear();
            in_order = false;
            later.clear();
            places.clear();
        }
    };

    static bool usable_key(const Value& k) { return !k.is_nil() && !(k.is_number() && std::isnan(k.number())); }

    // Literal key and value. Before any field that is not a literal, the key is checked here.
    void add_literal(Fields& f, Value key, std::uint32_t kline, std::uint32_t kcol, Value value) {
        if (!f.in_order && !f.later.empty() && !usable_key(key)) to_ordered(f);
        if (f.in_order) {
            f.ordered.push_back(constant(std::move(key), kline, kcol));
            f.ordered.push_back(constant(std::move(value), kline, kcol));
            return;
        }
        if (f.later.empty()) check_key(key, kline, kcol);
        else f.places.emplace_back(kline, kcol);
        f.literal.push_back(Table::Entry{std::move(key), std::move(value)});
    }

    // Literal key, a value that is not a literal.
    void add_later(Fields& f, Value key, std::uint32_t kline, std::uint32_t kcol, Expr value) {
        if (!f.in_order && !usable_key(key)) to_ordered(f);
        if (f.in_order) {
            f.ordered.push_back(constant(std::move(key), kline, kcol));
            f.ordered.push_back(std::move(value));
            return;
        }
        f.places.emplace_back(kline, kcol);
        f.later.push_back(Fields::Later{f.literal.size(), kline, kcol, std::move(value)});
        f.literal.push_back(Table::Entry{std::move(key), Value(false)});
    }

    // A key that is not a literal.
    void add_ordered(Fields& f, Expr key, Expr value) {
        if (!f.in_order) to_ordered(f);
        f.ordered.push_back(std::move(key));
        f.ordered.push_back(std::move(value));
    }

    // From the first stand-in on, the fields leave `literal` for `ordered`, in the text's order.
    void to_ordered(Fields& f) {
        f.in_order = true;
        if (f.later.empty()) return;
        const std::size_t first = f.later.front().index;
        std::size_t next = 0;
        for (std::size_t i = first; i < f.literal.size(); ++i) {
            if (next < f.later.size() && f.later[next].index == i) {
                Fields::Later& l = f.later[next];
                f.ordered.push_back(constant(std::move(f.literal[i].key), l.line, l.col));
                f.ordered.push_back(std::move(l.value));
                ++next;
                continue;
            }
            const auto [line, col] = f.places[i - first];
            f.ordered.push_back(constant(std::move(f.literal[i].key), line, col));
            f.ordered.push_back(constant(std::move(f.literal[i].value), line, col));
        }
        f.literal.resize(first);
        f.later.clear();
        f.places.clear();
    }

    // One field of a constructor, read token by token (tok_ is its first token).
    void read_field_by_tokens(Fields& fields, double& next_position, int depth) {
        const std::uint32_t kline = tok_.line, kcol = tok_.col;
        Value key, value;
        Expr key_expr, value_expr;
        bool key_const = true;
        if (is_punct('[')) {
            advance();
            key_const = parse_expr(key, key_expr, depth);
            if (!is_punct(']')) expected("']'");
            advance();
            if (!is_punct('=')) expected("'='");
            advance();
        } else if (tok_.kind == Tok::Name && name_followed_by_assign() && !is_reserved_word(name_text())) {
            key = cached_text(name_text());
            advance();
            advance();  // =
        } else {
            key = Value(next_position);
            next_position += 1;
        }
        const std::uint32_t vline = tok_.line, vcol = tok_.col;
        // A constructor as the value counts one level deeper, as on the fast path.
        const bool value_const = parse_expr(value, value_expr, depth);
        if (!key_const) {
            add_ordered(fields, std::move(key_expr), value_const ? constant(std::move(value), vline, vcol) : std::move(value_expr));
        } else if (value_const) {
            add_literal(fields, std::move(key), kline, kcol, std::move(value));
        } else {
            add_later(fields, std::move(key), kline, kcol, std::move(value_expr));
        }
    }

    // A text too long to be pooled is its own object: two of them are the same key when their bytes
    // are, so those keys are told apart by their hashes and bytes. (They are never equal to a
    // pooled key, which is shorter.)
    [[gnu::noinline]] bool long_keys_distinct(const EntryBuffer& fields) {
        long_keys_.clear();
        for (const Table::Entry& f : fields) {
            const String* text_key = f.key.string_object();
            if (text_key && !text_key->interned()) long_keys_.push_back(text_key);
        }
        std::sort(long_keys_.begin(), long_keys_.end(), [](const String* a, const String* b) {
            return a->hash() != b->hash() ? a->hash() < b->hash() : a->view() < b->view();
        });
        for (std::size_t i = 1; i < long_keys_.size(); ++i)
            if (long_keys_[i]->view() == long_keys_[i - 1]->view()) return false;
        return true;
    }

    // After a field: the separator read, or the "}" that follows found (and left to be read).
    void separator(State& s, std::uint32_t line) {
        if (skip_blanks(s) && s.p < end_) {
            if (*s.p == ',' || *s.p == ';') {
                ++s.p;
                return;
            }
            if (*s.p == '}') return;
        }
        token_at(s);
        if (is_punct(',') || is_punct(';')) {
            advance();
            s = state_of_token();
            return;
        }
        if (is_punct('}')) {
            s = state_of_token();
            return;
        }
        expected("'}' to close the table opened at line " + std::to_string(line));
    }

    // Reads the fields after "{" up to and including "}". `s` is left after the "}".
    bool read_constructor(State& s, Value& out, Expr& dyn, int depth, std::uint32_t line, std::uint32_t col) {
        while (depths_.size() <= static_cast<std::size_t>(depth)) {
            assert(depths_.size() < depths_.capacity() && "callers keep depth within kMaxDepth");
            depths_.emplace_back();  // within the room reserved first: what outer depths hold stays put
        }
        // A constructor read after this one's start is one of its values or keys, or inside one:
        // without any, its fields hold no table.
        const std::size_t first_nested = ++constructors_;
        Depth& at_depth = depths_[static_cast<std::size_t>(depth)];
        Fields& collected = at_depth.fields;
        collected.reset();
        EntryBuffer& fields = collected.literal;
        Expr& spare = collected.spare;  // left empty after each use
        double next_position = 1;
        std::vector<ShapeName>& shape = at_depth.names.shape;  // its content swapped by choose_names
        std::size_t field_at = 0;
        bool other_fields = false;  // any field not read in the loop for rows named as the one before
        // The first fields, read in that loop before any other, get their keys (the shape's names,
        // by place) only once the table is not to share the shape's keys.
        std::size_t keyless = 0;
        bool closed = false;
        for (;;) {
            if (skip_blanks(s) && s.p < end_ && *s.p == '}') {
                ++s.p;
                break;
            }
            if (field_at == 0) choose_names(at_depth, s.p, end_);
            // The rows of a large module repeat their keys, written "name = literal, ": while the
            // fields are named as those of the constructor read before at this depth, they are
            // read here. Anything else goes on below, from the field at hand.
            ShapeName* const names = shape.data();  // the shape does not change in this loop
            const std::size_t named = shape.size();
            // Only while the fields go straight into the table: a field read at run time ends it.
            bool shaped = collected.later.empty() && !collected.in_order;
            const char* next_value = nullptr;  // where the value of the field at hand begins, when known
            while (shaped && field_at < named) {
                const char* r = next_value ? next_value : names[field_at].match_assign(s.p, end_);
                next_value = nullptr;
                if (!r) break;
                // The name and " = " hold no line break: the field's place is the line's.
                const char* const field = s.p;
                const std::uint32_t field_line = s.line, field_col = column_of(s);
                s.p = r;
                Table::Entry& e = fields.emplace_back();
                bool value_const = true;
                if (!quick_value(s, e.value, spare, value_const, depth, &names[field_at].texts)) {  // `s` as it was
                    s.p = field;
                    fields.pop_back();
                    break;
                }
                if (value_const) {
                    if (other_fields)
                        e.key = names[field_at].key;
                    else
                        ++keyless;
                } else {
                    fields.pop_back();
                    give_keys(fields, keyless, shape);
                    add_later(collected, Value(names[field_at].name), field_line, field_col, std::move(spare));
                    spare = Expr();
                    shaped = false;
                }
                ++field_at;
                // ", " and the next field, or "}", right after it: the way rows are written.
                if (field_at < named) {
                    if (const char* v = names[field_at].match_next_assign(s.p, end_)) {
                        s.p += 2;
                        next_value = v;
                        continue;
                    }
                }
                if (end_ - s.p > 2 && std::memcmp(s.p, ", ", 2) == 0) {
                    const char next = s.p[2];
                    if (!(cls(next) & kSpace)) {
                        s.p += 2;
                        if (next != '}') continue;
                        ++s.p;
                        closed = true;
                        break;
                    }
                }
                separator(s, line);
                skip_blanks(s);
                if (s.p < end_ && *s.p == '}') {
                    ++s.p;
                    closed = true;
                    break;
                }
            }
            if (closed) break;
            give_keys(fields, keyless, shape);
            const State field_start = s;
            const std::uint32_t kline = s.line, kcol = column_of(s);
            Value key, value;
            bool value_const = true;
            bool fast = false;
            if (s.p < end_ && (cls(*s.p) & kNameStart)) {
                // The rows of a large module repeat their keys: the name at this place in the
                // constructor read before at this depth is tried first.
                const char* q = field_at < shape.size() ? shape[field_at].match(s.p, end_) : nullptr;
                const bool guessed = q != nullptr;
                if (!guessed) {
                    q = s.p;
                    while (q < end_ && (cls(*q) & kNameChar)) ++q;
                }
                const char* r = q;
                while (r < end_ && (cls(*r) & kBlank)) ++r;
                const std::string_view name(s.p, static_cast<std::size_t>(q - s.p));
                if (assign_at(r)) {
                    // Reading the value may reuse the cache slot of the name: keep the name first.
                    StringRef name_ref;
                    bool reserved = false;
                    if (guessed) {
                        name_ref = shape[field_at].name;
                    } else if (name.size() <= 24 && field_at < kNamesKept) {
                        const CacheSlot& slot = cached(name);
                        name_ref = slot.text;
                        reserved = slot.reserved;
                    } else {
                        // Too long for the cache of names (a display text's key), or in a constructor
                        // too large for its names to be the next one's: straight to the pool.
                        name_ref = String::make(name);
                        reserved = name.size() <= 24 && is_reserved_word(name);
                    }
                    State v = s;
                    v.p = r + 1;
                    if (!reserved && skip_blanks(v) && fast_value(v, value, spare, value_const, depth)) {
                        if (!guessed) {
                            if (field_at < kNamesKept) {
                                if (field_at >= shape.size()) shape.resize(field_at + 1);
                                shape[field_at].set(name_ref);
                            }
                            at_depth.names.keys = TableShape();
                            at_depth.names.rows_of = at_depth.names.rows_run = 0;
                            std::size_t& known_distinct = at_depth.names.shape_distinct;
                            known_distinct = std::min(known_distinct, field_at);
                        }
                        key = Value(std::move(name_ref));
                        s = v;
                        fast = true;
                    }
                }
            } else if (s.p < end_ && *s.p == '[') {
                // [number] = literal and ["text"] = literal
                State k = s;
                Value literal_key;
                std::uint32_t key_line = 0, key_col = 0;
                if (bracketed_key(k, literal_key, key_line, key_col, field_at < kNamesKept ? TextAs::Key : TextAs::OnceKey) &&
                    skip_blanks(k) &&
                    fast_value(k, value, spare, value_const, depth)) {
                    key = std::move(literal_key);
                    s = k;
                    fast = true;
                }
            } else if (fast_value(s, value, spare, value_const, depth)) {
                key = Value(next_position);
                next_position += 1;
                fast = true;
            }
            other_fields = true;
            if (fast) {
                if (value_const && collected.later.empty() && !collected.in_order) {
                    fields.push_back(Table::Entry{std::move(key), std::move(value)});  // the common case
                } else if (value_const) {
                    add_literal(collected, std::move(key), kline, kcol, std::move(value));
                } else {
                    add_later(collected, std::move(key), kline, kcol, std::move(spare));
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
                read_field_by_tokens(collected, next_position, depth);
                s = state_of_token();
            }
            ++field_at;
            separator(s, line);
        }
        // Pooled texts and numbers are equal exactly when their bits are (-0 made 0 first), so keys
        // are told apart by their bits: in a small table a bit per key hash (256 of them) tells
        // which keys may repeat, and only those are compared with the keys before them; a larger
        // one takes a set of the bits. When no key repeats and no value is nothing, the fields
        // become the table as they are.
        const auto all_distinct = [this, &fields] {
            bool long_key = false;
            for (Table::Entry& f : fields) {
                if (f.key.is_number() && f.key.number() == 0) f.key = Value(0.0);
                const String* text_key = f.key.string_object();
                if (text_key && !text_key->interned()) {
                    if (text_key->size() <= String::kPooledLimit) return false;  // set() pools it first
                    long_key = true;
                }
                if (f.value.is_nil()) return false;
            }
            if (long_key && !long_keys_distinct(fields)) return false;
            if (fields.size() <= 32) {
                std::uint64_t seen[4] = {0, 0, 0, 0};
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const std::uint64_t spot = (fields[i].key.bits() * 0x9E3779B97F4A7C15ull) >> 56;
                    std::uint64_t& word = seen[spot >> 6];
                    const std::uint64_t bit = std::uint64_t{1} << (spot & 63);
                    if ((word & bit) != 0)
                        for (std::size_t j = 0; j < i; ++j)
                            if (fields[j].key.same_bits(fields[i].key)) return false;
                    word |= bit;
                }
                return true;
            }
            // No key's bits are all ones (that is a NaN pattern): it marks a free slot.
            constexpr std::uint64_t kFree = ~std::uint64_t{0};
            const std::size_t slots = std::bit_ceil(fields.size() * 2);
            const int shift = 64 - std::countr_zero(slots);
            key_set_.assign(slots, kFree);
            for (const Table::Entry& f : fields) {
                const std::uint64_t bits = f.key.bits();
                for (std::size_t i = (bits * 0x9E3779B97F4A7C15ull) >> shift;; i = (i + 1) & (slots - 1)) {
                    if (key_set_[i] == bits) return false;
                    if (key_set_[i] == kFree) {
                        key_set_[i] = bits;
                        break;
                    }
                }
            }
            return true;
        };
        // Fields that were all read as named in the row before have that row's keys, in its order:
        // once those were found distinct, only the values need a look.
        const bool as_shaped = !other_fields && collected.later.empty() && !collected.in_order;
        std::size_t& known_distinct = at_depth.names.shape_distinct;
        bool distinct;
        if (!(as_shaped && known_distinct >= fields.size())) give_keys(fields, keyless, shape);
        if (as_shaped && known_distinct >= fields.size()) {
            distinct = std::none_of(fields.begin(), fields.end(), [](const Table::Entry& f) { return f.value.is_nil(); });
        } else {
            distinct = all_distinct();
            if (distinct && as_shaped) known_distinct = fields.size();
        }
        if (!distinct && !collected.later.empty()) {
            to_ordered(collected);
            distinct = all_distinct();
        }
        // The fields read at run time go to the constructor's expression first, with the keys of
        // those that keep their place (the table takes the fields over next).
        bool literal = true;
        if (!collected.later.empty() || !collected.ordered.empty()) [[unlikely]] {
            take_rest(collected, dyn.sub);
            literal = false;
        }
        TableRef table;
        if (distinct) {
            // Rows named as the ones before share their keys once a few in a row have as many (a
            // shorter or longer row in between makes them anew): fewer would not make up for the
            // memory of the keys they share.
            const std::size_t n = fields.size();
            const bool shaped_row = as_shaped && n >= 2 && n <= kShapedMost;
            Names& named = at_depth.names;
            TableShape& keys = named.keys;
            named.rows_run = shaped_row && named.rows_of == n ? named.rows_run + 1 : 1;
            named.rows_of = shaped_row ? n : 0;
            if (shaped_row && keys.size() != n && named.rows_run >= kShapedRun) {
                give_keys(fields, keyless, shape);
                keys = TableShape(fields.data(), n);
            }
            if (shaped_row && keys.size() == n) {
                table = Table::make_shaped(keys, fields.data(), constructors_ != first_nested);
            } else {
                give_keys(fields, keyless, shape);
                table = Table::make_from(fields.data(), n, constructors_ != first_nested);
            }
            fields.forget_emptied();
        } else {
            // Repeated keys or nothing as a value: each field as an assignment.
            give_keys(fields, keyless, shape);
            table = Table::make(fields.size());
            for (Table::Entry& f : fields) table->set(f.key, std::move(f.value));
            fields.clear();
        }
        if (literal) {
            out = Value(std::move(table));
            return true;
        }
        dyn.kind = ExprKind::Ctor;
        dyn.line = line;
        dyn.col = col;
        dyn.value = Value(std::move(table));
        return false;
    }

    // The keys of the first `keyless` fields, which were read as the shape's names at their places.
    static void give_keys(EntryBuffer& fields, std::size_t& keyless, const std::vector<ShapeName>& shape) {
        for (std::size_t i = 0; i < keyless; ++i) fields[i].key = shape[i].key;
        keyless = 0;
    }

    // The key and value expressions of the fields read at run time, in order, into `rest`.
    [[gnu::noinline]] static void take_rest(Fields& f, Exprs& rest) {
        rest.clear();
        rest.swap(f.ordered);
        rest.reserve(rest.size() + 2 * f.later.size());
        for (Fields::Later& l : f.later) {
            rest.push_back(constant(f.literal[l.index].key, l.line, l.col));
            rest.push_back(std::move(l.value));
        }
        f.later.clear();
    }

    Lexer lex_;
    Token tok_;
    const char* begin_;
    const char* end_;
    // What the reading of constructors keeps for each depth of nesting.
    struct Names {
        std::vector<ShapeName> shape;   // the names of a constructor's fields, by place
        std::size_t shape_distinct = 0;  // how many of those names are known to be distinct
        TableShape keys;                 // the first names of the shape, for the rows that have just those
        std::size_t rows_of = 0;         // how many names the last constructor named so had, read as the shape's
        std::size_t rows_run = 0;        // how many constructors in a row had as many
    };
    struct Depth {
        Fields fields;  // of the constructor being read there
        Names names;    // of the last constructor there
        Names other;    // of the last one before it that began with another name: rows of two kinds
                        // that take turns (a list of attributes) each keep theirs
    };
    // The names at this depth to read the constructor at `p` with: the last ones, or the others
    // when its first field has the first of those; else the last ones become the others and the
    // names before them are replaced as the fields are read.
    static void choose_names(Depth& d, const char* p, const char* end) {
        const auto first = [p, end](const Names& n) { return !n.shape.empty() && n.shape[0].match(p, end) != nullptr; };
        if (first(d.names) || d.names.shape.empty()) return;
        std::swap(d.names, d.other);
    }
    std::vector<Depth, detail::PageRoom<Depth>> depths_;  // by depth, up to the deepest met so far
    Expr row_value_;             // a row's value when it is not a literal, until it goes to its statement
    Expr no_expr_;               // what reading a key would make of an expression: never anything
    std::size_t constructors_ = 0;  // read so far, counted as each begins
    TextCache<kCacheSize> short_texts_;
    std::unique_ptr<TextCache<kLargeValueCacheSize>> large_values_;  // a large text's short value texts
    std::unique_ptr<LongCache> long_texts_;
    std::uint32_t long_looks_ = 0, long_hits_ = 0;  // of the large cache, in the window at hand
    std::uint32_t long_skip_ = 0;                   // value texts that go past it still
    std::vector<char> unescaped_;     // the bytes of a text with escapes read on the fast path:
    std::size_t unescaped_size_ = 0;  // the first unescaped_size_ of unescaped_
    std::vector<std::uint64_t, detail::PageRoom<std::uint64_t>> key_set_;  // the key bits of a large constructor
    std::vector<const String*> long_keys_;  // the text keys of a constructor too long to be pooled
};


}  // namespace

struct ExpressionReader::Impl {
    Impl(std::string_view text, std::string_view chunk, std::uint32_t first_line) : parser(text, chunk, first_line) {}
    Parser parser;
};

ExpressionReader::ExpressionReader(std::string_view text, std::string_view chunk, std::uint32_t first_line)
    : impl_(std::make_unique<Impl>(text, chunk, first_line)) {}
ExpressionReader::~ExpressionReader() = default;
bool ExpressionReader::at_end() const { return impl_->parser.at_eof(); }
bool ExpressionReader::at_punct(char c) const { return impl_->parser.is_punct(c); }
bool ExpressionReader::at_name() const { return impl_->parser.token().kind == Tok::Name; }
std::string_view ExpressionReader::name() const { return impl_->parser.name_text(); }
const char* ExpressionReader::position() const { return impl_->parser.token().begin; }
void ExpressionReader::advance() { impl_->parser.advance(); }
Expr ExpressionReader::expression() { return impl_->parser.parse_expression(); }
Expr ExpressionReader::path() { return impl_->parser.parse_path_only(); }
void ExpressionReader::expected(const std::string& what) { impl_->parser.expected(what); }

}  // namespace reader

using reader::Parser;

namespace {

// The parser of a reading is large (its text cache), so it is not on the stack (a module's require of
// another runs while the reading function's frame may still be there), and its room is cut from
// the huge pages the reading arenas use: the next reading takes the same room, where memory of the
// heap would be given back to the system and faulted in anew from one module to the next.
struct ParserDeleter {
    void operator()(Parser* p) const noexcept {
        p->~Parser();
        detail::PageRoom<Parser>().deallocate(p, 1);
    }
};
using ParserPtr = std::unique_ptr<Parser, ParserDeleter>;

ParserPtr make_parser(std::string_view text, std::string_view chunk) {
    Parser* const room = detail::PageRoom<Parser>().allocate(1);
    try {
        return ParserPtr(new (room) Parser(text, chunk));
    } catch (...) {
        detail::PageRoom<Parser>().deallocate(room, 1);
        throw;
    }
}

}  // namespace

ProgramPtr read_module_text(std::string_view text, std::string_view chunk) {
    ProgramPtr program(new Program());
    program->chunk = std::string(chunk);
    const detail::ArenaScope arena;
    const ParserPtr parser = make_parser(text, program->chunk);
    parser->parse_program(*program);
    return program;
}

ProgramPtr read_module_file(const std::filesystem::path& file, std::string_view chunk) {
    MappedFile mapped(file);
    return read_module_file(mapped, chunk);
}

ProgramPtr read_module_file(MappedFile& mapped, std::string_view chunk) {
    // The file's memory goes back once the text is read (or the reading failed), after the arena
    // closed: the next file read, by a require while this one runs, reuses it.
    struct Release {
        MappedFile& file;
        ~Release() { file.release(); }
    } release{mapped};
    ProgramPtr program(new Program());
    program->chunk = std::string(chunk);
    if (!mapped.ok()) throw Error(program->chunk + ": cannot read the file (" + mapped.error() + ")");
    const detail::ArenaScope arena;
    const ParserPtr parser = make_parser(mapped.text(), program->chunk);
    parser->parse_program(*program, [&mapped](const char* at) { mapped.release_before(at); });
    return program;
}

}  // namespace gamelayer
