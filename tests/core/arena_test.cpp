// Reading arenas: what is made while one is open comes from its chunks and stays valid after it
// closes, for as long as anything holds it.
#include <gtest/gtest.h>

#include "core/arena.hpp"
#include "gamelayer/value.hpp"

using namespace gamelayer;

TEST(Arena, ObjectsOutliveTheirScope) {
    TableRef kept;
    StringRef pooled;
    StringRef long_text;
    {
        const detail::ArenaScope arena;
        kept = Table::make(2);
        EXPECT_TRUE(detail::arena_chunk(kept->chunk));
        long_text = String::make("a text of the arena long enough not to be pooled, 0123456789");
        pooled = String::make("a short arena text");
        EXPECT_FALSE(detail::arena_chunk(pooled->chunk));  // shared across readings: not in the arena
        EXPECT_TRUE(detail::arena_chunk(long_text->chunk));
        // Enough tables for several chunks, nearly all dropped at once; one is kept.
        for (int i = 0; i < 50000; ++i) {
            TableRef t = Table::make(6);
            t->set(Value(1), Value(i));
            if (i == 31234) kept->set(Value("row"), Value(t));
        }
        {
            const detail::ArenaScope inner;  // scopes nest
            kept->set(Value("inner"), Value(Table::make(1)));
        }
        kept->set(Value("after inner"), Value(Table::make(1)));
    }
    EXPECT_FALSE(detail::arena_chunk(Table::make()->chunk));  // no arena open: the heap
    EXPECT_EQ(kept->get("row").table()->get(1).number(), 31234);
    EXPECT_TRUE(kept->get("inner").is_table());
    EXPECT_TRUE(kept->get("after inner").is_table());
    EXPECT_EQ(String::make("a short arena text").get(), pooled.get());
    EXPECT_EQ(long_text->view(), "a text of the arena long enough not to be pooled, 0123456789");
    // Growing past the room made with it moves a table's entries to the heap; the table stays.
    for (int i = 0; i < 100; ++i) kept->set(Value(i + 10), Value(i));
    EXPECT_EQ(kept->get(60).number(), 50);
}

TEST(Arena, ChunksGoAndComeBackWhileOthersLive) {
    // Scopes of every size, most of whose tables are dropped when they close and a few kept (and
    // later dropped too): the memory given back is cut into chunks again for later scopes, never
    // over a table still held.
    std::vector<TableRef> kept;
    for (int round = 0; round < 40; ++round) {
        {
            const detail::ArenaScope arena;
            const int tables = 50 << (round % 9);  // from part of the smallest chunk to the largest
            for (int i = 0; i < tables; ++i) {
                TableRef t = Table::make(4);
                t->set(Value(1), Value(round));
                t->set(Value(2), Value(i));
                t->set(Value(3), Value(round * 100000 + i));
                if (i % 997 == 0) kept.push_back(t);
            }
        }
        if (round % 3 == 0) kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2));
        for (const TableRef& t : kept) {
            ASSERT_TRUE(detail::arena_chunk(t->chunk));
            ASSERT_EQ(t->get(3).number(), t->get(1).number() * 100000 + t->get(2).number());
        }
    }
    EXPECT_FALSE(kept.empty());
}
