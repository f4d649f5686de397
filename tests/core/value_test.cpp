// The value model: number form, table keys, length, walk order, sorted key order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gamelayer/value.hpp"

using namespace gamelayer;

TEST(NumberForm, MatchesPercent14g) {
    const struct {
        double n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {110, "110"},
        {-7, "-7"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.33333333333333"},
        {99999999999999, "99999999999999"},
        {-99999999999999, "-99999999999999"},
        {100000000000000, "1e+14"},
        {123456789012345678.0, "1.2345678901235e+17"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e100, "1e+100"},
        {2.5e-7, "2.5e-07"},
        {12.5, "12.5"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.n), c.text) << c.n;
}

TEST(NumberForm, ExactFormReadsBack) {
    for (double n : {0.1, 1.0 / 3, 123456789.123456789, 1e-300, 5e-324, 2.0 / 7 * 1e20, 99999999999999.0, 1e15}) {
        const std::string s = exact_number_text(n);
        EXPECT_EQ(std::strtod(s.c_str(), nullptr), n) << s;
    }
    EXPECT_EQ(exact_number_text(0.5), "0.5");  // short form kept where it reads back
}

TEST(Values, TruthAndKinds) {
    EXPECT_FALSE(Value().truthy());
    EXPECT_FALSE(Value(false).truthy());
    EXPECT_TRUE(Value(true).truthy());
    EXPECT_TRUE(Value(0).truthy());
    EXPECT_TRUE(Value("").truthy());
    EXPECT_TRUE(Value(Table::make()).truthy());
    EXPECT_TRUE(Value("abc").is_text());  // not a boolean, despite the pointer
    EXPECT_EQ(Value("abc"), Value(std::string("abc")));
    const std::string long_text(100, 'x');
    EXPECT_EQ(Value(long_text), Value(long_text));  // long texts are compared by bytes
    EXPECT_NE(Value(1), Value("1"));
}

TEST(Tables, KeysOfNumbersAndTexts) {
    TableRef t = Table::make();
    t->set(Value(12), Value("number"));
    t->set(Value("12"), Value("text"));
    t->set(Value(1.0), Value("one"));
    t->set(Value(-0.0), Value("zero"));
    EXPECT_EQ(t->get(12).text(), "number");
    EXPECT_EQ(t->get("12").text(), "text");
    EXPECT_EQ(t->get(1).text(), "one");
    EXPECT_EQ(t->get(0.0).text(), "zero");
    EXPECT_TRUE(t->get(0.5).is_nil());
    EXPECT_THROW(t->set(Value(), Value(1)), Error);
    EXPECT_THROW(t->set(Value(std::nan("")), Value(1)), Error);
    // Storing nothing removes the key.
    t->set(Value("12"), Value());
    EXPECT_FALSE(t->has(Value("12")));
    EXPECT_EQ(t->size(), 3u);
}

TEST(Tables, LengthIsTheFirstBorder) {
    TableRef t = Table::make();
    EXPECT_EQ(t->length(), 0u);
    for (int i = 1; i <= 5; ++i) t->set(Value(i), Value(i));
    t->set(Value(7), Value(7));
    EXPECT_EQ(t->length(), 5u);
    t->set(Value(3), Value());
    EXPECT_EQ(t->length(), 2u);
    t->set(Value(3), Value(3));
    t->set(Value(6), Value(6));
    EXPECT_EQ(t->length(), 7u);
    TableRef gap = Table::make();
    gap->set(Value(2), Value(2));
    EXPECT_EQ(gap->length(), 0u);
    // A table large enough for an index keeps the last border as a hint: removals below it count.
    TableRef big = Table::make();
    for (int i = 1; i <= 1000; ++i) big->set(Value(i), Value(i));
    EXPECT_EQ(big->length(), 1000u);
    big->set(Value(500), Value());
    EXPECT_EQ(big->length(), 499u);
    big->set(Value(500), Value(500));
    big->set(Value(20), Value());
    big->set(Value(10), Value());
    EXPECT_EQ(big->length(), 9u);
    big->set(Value(10), Value(10));
    EXPECT_EQ(big->length(), 19u);
    for (int i = 100; i <= 1000; ++i) big->set(Value(i), Value());  // compacts the entries
    big->set(Value(20), Value(20));
    EXPECT_EQ(big->length(), 99u);
}

TEST(Tables, WalkFollowsInsertionOrderAcrossGrowthAndRemoval) {
    TableRef t = Table::make();
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        const std::string k = "k" + std::to_string((i * 37) % 100);
        t->set(Value(k), Value(i));
        expected.push_back(k);
    }
    for (int i = 0; i < 100; i += 2) t->set(Value(expected[static_cast<std::size_t>(i)]), Value());
    t->set(Value(expected[0]), Value("again"));  // stored again: goes to the end
    std::vector<std::string> walked;
    t->for_each([&](const Value& k, const Value&) { walked.push_back(k.str()); });
    std::vector<std::string> want;
    for (std::size_t i = 1; i < 100; i += 2) want.push_back(expected[i]);
    want.push_back(expected[0]);
    EXPECT_EQ(walked, want);
    for (std::size_t i = 1; i < 100; i += 2) EXPECT_EQ(t->get(Value(expected[i])).number(), static_cast<double>(i));
}

TEST(Tables, EveryKeyIsFoundAtEverySize) {
    // Small tables are searched without an index; a reserved table has its index before it grows.
    for (const bool reserved : {false, true}) {
        for (const int n : {1, 8, 32, 33, 64, 65, 1000}) {
            TableRef t = Table::make();
            if (reserved) t->reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                if (i % 2)
                    t->append_absent(Value("k" + std::to_string(i)), Value(i));
                else
                    t->set(Value("k" + std::to_string(i)), Value(i));
                t->set(Value(i + 0.5), Value(i));
            }
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(t->get("k" + std::to_string(i)).number(), i) << n << " " << reserved;
                ASSERT_EQ(t->get(Value(i + 0.5)).number(), i) << n << " " << reserved;
            }
            EXPECT_TRUE(t->get("absent").is_nil());
            EXPECT_EQ(t->size(), static_cast<std::size_t>(2 * n));
        }
    }
}

// Storing under a key already present replaces its value whatever the kind of key, with an index
// or without; storing nothing removes it.
TEST(Tables, StoringAgainFindsEveryKindOfKey) {
    for (const int n : {4, 40, 400}) {
        TableRef t = Table::make();
        const TableRef table_key = Table::make();
        std::vector<Value> keys;
        for (int i = 0; i < n; ++i) keys.push_back(Value(i));
        for (int i = 0; i < n; ++i) keys.push_back(Value("k" + std::to_string(i)));
        keys.push_back(Value(std::string(60, 'x')));                    // too long to be pooled
        keys.push_back(Value(String::make_unpooled("short, its own")));  // pooled as it becomes a key
        keys.push_back(Value(true));
        keys.push_back(Value(false));
        keys.push_back(Value(table_key));
        for (const Value& k : keys) t->set(k, Value(1));
        for (std::size_t i = 0; i < keys.size(); ++i) t->set(keys[i], Value(static_cast<double>(i) + 2));
        t->set(Value(-0.0), Value(-1));  // the key 0
        ASSERT_EQ(t->size(), keys.size()) << n;
        EXPECT_EQ(t->get(Value(0)).number(), -1) << n;
        for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_EQ(t->get(keys[i]).number(), static_cast<double>(i) + 2) << n << " " << i;
        EXPECT_EQ(t->get(Value(std::string(60, 'x'))).number(), static_cast<double>(2 * n) + 2) << n;
        EXPECT_EQ(t->get("short, its own").number(), static_cast<double>(2 * n) + 3) << n;
        for (const Value& k : keys) t->set(k, Value());
        EXPECT_EQ(t->size(), 0u) << n;
    }
}

TEST(Tables, SortedKeyOrder) {
    TableRef t = Table::make();
    for (const Value& k : {Value("b"), Value(10), Value("B"), Value(1), Value("a_b"), Value(-2.5), Value("\xc3\xa9"), Value(2)})
        t->set(k, Value(true));
    std::vector<std::string> order;
    for (const Value& k : t->sorted_keys()) order.push_back(literal_text(k));
    EXPECT_EQ(order, (std::vector<std::string>{"-2.5", "1", "2", "10", "\"B\"", "\"a_b\"", "\"b\"", "\"\xc3\xa9\""}));
}

TEST(Literals, TextsTablesAndCycles) {
    TableRef t = Table::make();
    t->set(Value(1), Value(5));
    t->set(Value("name"), Value("x\"y\\z\n\t"));
    t->set(Value("two words"), Value(false));
    t->set(Value("end"), Value(Table::make()));
    EXPECT_EQ(literal_text(Value(t)), "{[1] = 5, [\"end\"] = {}, name = \"x\\\"y\\\\z\\n\\t\", [\"two words\"] = false}");
    t->set(Value("self"), Value(t));
    EXPECT_NE(literal_text(Value(t)).find("self = {...}"), std::string::npos);
    t->set(Value("self"), Value());
    EXPECT_EQ(literal_text(Value()), "nil");
    EXPECT_EQ(plain_text(Value("raw \"text\"")), "raw \"text\"");
}

TEST(Literals, PlainNames) {
    for (const char* s : {"a", "_x", "gdItems", "a1_b2"}) EXPECT_TRUE(is_plain_name(s)) << s;
    for (const char* s : {"", "1a", "a.b", "a b", "end", "nil", "function", "\xe4\xb8\xad"}) EXPECT_FALSE(is_plain_name(s)) << s;
}

// Short texts are one object per byte string while any value holds them; a text dropped leaves the
// pool, and texts made again after many removals are found as before.
TEST(ShortTexts, PooledWhileHeldAndFoundAgainAfterRemovals) {
    const auto name = [](int i) { return "pooled text " + std::to_string(i); };
    std::vector<StringRef> held;
    for (int i = 0; i < 5000; ++i) held.push_back(String::make(name(i)));
    for (int round = 0; round < 6; ++round) {
        for (int i = round % 2; i < 5000; i += 2) held[static_cast<std::size_t>(i)] = StringRef();  // drop half
        for (int i = 0; i < 5000; ++i) {
            const std::string bytes = name(i);
            String* found = String::find_interned(bytes, String::hash_bytes(bytes));
            EXPECT_EQ(found, held[static_cast<std::size_t>(i)].get()) << bytes;
        }
        for (int i = round % 2; i < 5000; i += 2) held[static_cast<std::size_t>(i)] = String::make(name(i));
        for (int i = 0; i < 5000; i += 7) EXPECT_EQ(String::make(name(i)).get(), held[static_cast<std::size_t>(i)].get());
    }
    const std::string long_text(String::kPooledLimit + 1, 'x');
    EXPECT_FALSE(String::make(long_text)->interned());
    EXPECT_NE(String::make(long_text).get(), String::make(long_text).get());
}

namespace {

// Rows of one shape, as a reader makes them: keys "id", "name", [3] and "kind", the values given.
std::vector<TableRef> shaped_rows(const TableShape& shape, std::vector<std::vector<Value>> values) {
    std::vector<TableRef> rows;
    for (auto& v : values) {
        std::vector<Table::Entry> entries;
        for (std::size_t i = 0; i < v.size(); ++i) entries.push_back(Table::Entry{Value(), std::move(v[i])});
        rows.push_back(Table::make_shaped(shape, entries.data()));
        for (const Table::Entry& e : entries) EXPECT_TRUE(e.key.is_nil() && e.value.is_nil());  // taken over
    }
    return rows;
}

TableShape row_shape() {
    const Table::Entry keys[] = {{Value("id"), Value()}, {Value("name"), Value()}, {Value(3), Value()}, {Value("kind"), Value()}};
    return TableShape(keys, 4);
}

std::string walk(const Table& t) {
    std::string out;
    t.for_each([&out](const Value& k, const Value& v) { out += plain_text(k) + "=" + plain_text(v) + " "; });
    return out;
}

}  // namespace

// Tables that share their keys read like any other, and each changes alone: a value stored or
// removed in one leaves the others as they were, and a key added gives it keys of its own.
TEST(ShapedTables, ReadLikeOthersAndChangeAlone) {
    std::vector<TableRef> rows;
    {
        const TableShape shape = row_shape();
        rows = shaped_rows(shape, {{Value(1), Value("one"), Value(true), Value("k")},
                                   {Value(2), Value("two"), Value(false), Value("k")},
                                   {Value(3), Value("three"), Value(1.5), Value("k")}});
    }  // the rows keep the shape alive
    Table& a = *rows[0];
    Table& b = *rows[1];
    Table& c = *rows[2];
    EXPECT_EQ(walk(a), "id=1 name=one 3=true kind=k ");
    EXPECT_EQ(a.get("name").str(), "one");
    EXPECT_EQ(a.get(Value("name")).str(), "one");
    EXPECT_EQ(a.get(3).boolean(), true);
    EXPECT_TRUE(a.get("missing").is_nil());
    EXPECT_TRUE(a.get(Value(Table::make())).is_nil());
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a.length(), 0u);
    EXPECT_EQ(a.key_at(1).str(), "name");
    EXPECT_TRUE(a.key_at(4).is_nil());
    EXPECT_EQ(a.keys().size(), 4u);
    std::vector<std::string> sorted;
    for (const Value& k : a.sorted_keys()) sorted.push_back(plain_text(k));
    EXPECT_EQ(sorted, (std::vector<std::string>{"3", "id", "kind", "name"}));
    const std::size_t pos = a.position("name");
    ASSERT_EQ(pos, 1u);
    EXPECT_TRUE(a.holds_at(pos, a.key_at(pos), a.get("name").bits()));

    a.set(Value("name"), Value("uno"));  // a value changed: still shared
    EXPECT_FALSE(a.holds_at(pos, a.key_at(pos), Value("one").bits()));
    b.set(Value("id"), Value());  // removed
    EXPECT_EQ(b.size(), 3u);
    EXPECT_FALSE(b.has(Value("id")));
    b.set(Value("id"), Value(20));  // stored again: it moves to the end
    EXPECT_EQ(walk(b), "name=two 3=false kind=k id=20 ");
    c.set(Value("extra"), Value(9));  // a key added
    c.set(Value(3), Value());
    EXPECT_EQ(walk(c), "id=3 name=three kind=k extra=9 ");
    EXPECT_EQ(walk(a), "id=1 name=uno 3=true kind=k ");
    EXPECT_EQ(walk(*shaped_rows(row_shape(), {{Value(4), Value("four"), Value(4), Value("k")}})[0]), "id=4 name=four 3=4 kind=k ");

    // Emptied, made larger, appended to: each on its own.
    TableRef d = shaped_rows(row_shape(), {{Value(5), Value("five"), Value(5), Value("k")}})[0];
    d->clear();
    EXPECT_TRUE(d->empty());
    d->set(Value(1), Value("x"));
    EXPECT_EQ(d->length(), 1u);
    TableRef e = shaped_rows(row_shape(), {{Value(6), Value("six"), Value(6), Value("k")}})[0];
    e->reserve(100);
    for (int i = 1; i <= 60; ++i) e->set(Value(100 + i), Value(i));  // past the size searched without an index
    EXPECT_EQ(e->get(3).number(), 6);
    EXPECT_EQ(e->get(160).number(), 60);
    e->append_absent(Value("late"), Value(1));
    EXPECT_EQ(e->size(), 65u);
    EXPECT_EQ(walk(a), "id=1 name=uno 3=true kind=k ");
}

// Entries that come with the shape's keys (as a reader has them once it knows the keys repeat) give
// them up: the table holds the shape's, and each key text is held as often as before.
TEST(ShapedTables, EntriesThatHoldTheKeysLetThemGo) {
    const TableShape shape = row_shape();
    const Value keys[] = {Value("id"), Value("name"), Value(3), Value("kind")};
    const Value values[] = {Value(7), Value("seven"), Value(true), Value("k")};
    const Value& id = keys[0];
    const Value& kind = keys[3];
    const std::uint32_t id_refs = id.string_object()->refs, kind_refs = kind.string_object()->refs;
    for (const bool keyed : {true, false}) {
        std::vector<Table::Entry> entries;
        for (std::size_t i = 0; i < 4; ++i) entries.push_back(Table::Entry{keyed || i % 2 ? keys[i] : Value(), values[i]});
        const TableRef t = Table::make_shaped(shape, entries.data());
        for (const Table::Entry& e : entries) EXPECT_TRUE(e.key.is_nil() && e.value.is_nil());
        EXPECT_EQ(walk(*t), "id=7 name=seven 3=true kind=k ");
        EXPECT_EQ(id.string_object()->refs, id_refs);
        EXPECT_EQ(kind.string_object()->refs, kind_refs);
    }
}

// Shared keys are taken as a table takes keys: a short text pooled, -0 as 0; a key that is not a
// text or a number is refused. A shape too large to search without an index gives its tables keys.
TEST(ShapedTables, KeysAreTakenAsTablesTakeThem) {
    const Table::Entry keys[] = {{Value(String::make_unpooled("own text")), Value()}, {Value(-0.0), Value()}};
    const TableShape shape(keys, 2);
    const TableRef t = shaped_rows(shape, {{Value(1), Value(2)}})[0];
    EXPECT_EQ(t->get("own text").number(), 1);
    EXPECT_EQ(t->get(0).number(), 2);
    EXPECT_TRUE(t->key_at(0).string_object()->interned());
    for (const Value& bad : {Value(), Value(std::nan("")), Value(Table::make()), Value(true)}) {
        const Table::Entry one[] = {{bad, Value()}};
        EXPECT_THROW(TableShape(one, 1), Error) << plain_text(bad);
    }
    std::vector<Table::Entry> many;
    for (int i = 1; i <= 40; ++i) many.push_back(Table::Entry{Value(i), Value()});
    const TableShape large(many.data(), many.size());
    std::vector<Value> values;
    for (int i = 1; i <= 40; ++i) values.push_back(Value(i * 10));
    const TableRef l = shaped_rows(large, {values})[0];
    EXPECT_EQ(l->length(), 40u);
    EXPECT_EQ(l->get(40).number(), 400);
}

// A pool grown past the size of a huge page (hundreds of thousands of texts, as a large reading
// holds) finds each held text and none of those dropped, as texts come and go and it grows again.
TEST(ShortTexts, ALargePoolFindsWhatIsHeldAsItGrows) {
    const auto name = [](int i) { return "large pool " + std::to_string(i); };
    const auto found = [](const std::string& bytes) { return String::find_interned(bytes, String::hash_bytes(bytes)); };
    constexpr int kTexts = 300000;
    std::vector<StringRef> held;
    held.reserve(kTexts);
    for (int i = 0; i < kTexts / 2; ++i) held.push_back(String::make(name(i)));
    for (int i = 0; i < kTexts / 2; i += 3) held[static_cast<std::size_t>(i)] = StringRef();
    for (int i = kTexts / 2; i < kTexts; ++i) held.push_back(String::make(name(i)));  // grows with markers left
    for (int i = 0; i < kTexts; ++i) {
        const std::string bytes = name(i);
        ASSERT_EQ(found(bytes), held[static_cast<std::size_t>(i)].get()) << bytes;
    }
    for (int i = 0; i < kTexts; i += 2) held[static_cast<std::size_t>(i)] = StringRef();
    for (int i = 0; i < kTexts; ++i) ASSERT_EQ(found(name(i)), held[static_cast<std::size_t>(i)].get()) << i;
}

// A text of its own learns its hash when first asked: the same as any text with its bytes, short or
// long, so that it finds and is found as a key either way.
TEST(ShortTexts, TextsOfTheirOwnHashAsOthersDo) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{24},
                                   String::kPooledLimit, String::kPooledLimit + 1, std::size_t{100}}) {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + (i * 7 + size) % 26);
        const Value own(String::make_unpooled(bytes));
        const Value other(String::make_unpooled(bytes));
        EXPECT_EQ(own.string_object()->hash(), String::hash_bytes(bytes)) << size;
        EXPECT_NE(String::hash_bytes(bytes), 0u);
        EXPECT_TRUE(own == other) << size;
        EXPECT_TRUE(own == Value(bytes)) << size;
        EXPECT_EQ(other.hash(), Value(bytes).hash()) << size;
        // In a table large enough for an index, and in a small one searched without it.
        for (const int fill : {0, 100}) {
            TableRef t = Table::make();
            for (int i = 0; i < fill; ++i) t->set(Value(i), Value(i));
            t->set(Value(String::make_unpooled(bytes)), Value(1));
            EXPECT_EQ(t->get(own).number(), 1) << size << " " << fill;
            EXPECT_EQ(t->get(bytes).number(), 1) << size << " " << fill;
            t->set(other, Value(2));
            EXPECT_EQ(t->size(), static_cast<std::size_t>(fill) + 1) << size;
            EXPECT_EQ(t->get(Value(String::make_unpooled(bytes))).number(), 2) << size << " " << fill;
        }
    }
}

// Every length keeps its bytes, pooled or not, read from the middle of a larger buffer.
TEST(ShortTexts, TextsKeepTheirBytesAtEveryLength) {
    std::string buffer(200, '#');
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>('!' + (i * 13) % 90);
    for (std::size_t size = 0; size <= 100; ++size) {
        const std::string_view bytes(buffer.data() + 50, size);
        for (const StringRef& s : {String::make(bytes), String::make_unpooled(bytes)}) {
            EXPECT_EQ(s->view(), bytes) << size;
            EXPECT_EQ(s->view().data()[size], '\0') << size;
        }
    }
}

// A text of its own with the bytes of a short one: equal to it, and pooled when it becomes a key.
TEST(ShortTexts, UnpooledTextsAreEqualAndBecomeKeysPooled) {
    const std::string bytes = "a value text read from a row";
    const Value own(String::make_unpooled(bytes));
    ASSERT_FALSE(own.string_object()->interned());
    EXPECT_TRUE(own == Value(bytes));
    EXPECT_EQ(own.hash(), Value(bytes).hash());
    EXPECT_EQ(String::find_interned(bytes, String::hash_bytes(bytes)), nullptr);  // no key holds it yet

    TableRef t = Table::make();
    t->set(own, Value(1));
    t->set(Value(String::make_unpooled(bytes)), Value(2));  // the same key again
    t->append_absent(Value(String::make_unpooled("another value text")), Value(3));
    EXPECT_EQ(t->size(), 2u);
    EXPECT_TRUE(t->key_at(0).string_object()->interned());
    EXPECT_TRUE(t->key_at(1).string_object()->interned());
    EXPECT_EQ(t->get(bytes).number(), 2);
    EXPECT_EQ(t->get(own).number(), 2);
    EXPECT_EQ(t->get("another value text").number(), 3);
    t->set(Value(String::make_unpooled(bytes)), Value());  // and removed through one
    EXPECT_FALSE(t->has(Value(bytes)));
}
