// The sound lists: lengths with the free effect numbers kept, paths by number, and the lists replaced
// on a reload.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

class SoundLists : public ShippedSuite {};

// Accepts the folder, the kind, an underscore, at least one more character and ".mp3". The length
// test comes before the suffix test, so "data-a/sound/effect_.mp3" fails and the subtraction
// cannot wrap around.
bool is_sound_path(const Value& v, std::string_view kind) {
    const std::string head = "data-a/sound/" + std::string(kind) + "_";
    const std::string s = v.str();
    return v.is_text() && s.size() > head.size() + 4 && s.compare(0, head.size(), head) == 0 &&
           s.compare(s.size() - 4, 4, ".mp3") == 0;
}

}  // namespace

// The count is the highest number and not the number of files. Numbers 19 to 100 are free, which
// is 82 of the 117, and each gives an empty text. Closing the gap would shift 101 and later to
// other sounds.
TEST_F(SoundLists, EffectListKeepsItsFreeNumbers) {
    EXPECT_EQ(layer->call("g_get_effect_sound_cnt"), Values{117});
    for (int n = 1; n <= 117; ++n) {
        const Values path = layer->call("g_get_effect_sound_path", {n});
        ASSERT_EQ(path.size(), 1u);
        if (n >= 19 && n <= 100)
            EXPECT_EQ(path[0], Value("")) << n;
        else
            EXPECT_TRUE(is_sound_path(path[0], "effect")) << n << " " << literal_text(path[0]);
    }
}

// A free number, one past the end, a text and a missing argument all give the same empty text, so
// the caller cannot tell them apart by the result.
TEST_F(SoundLists, PathsByNumber) {
    struct Case {
        const char* fn;
        Values args;
        Value want;
    };
    const Case cases[] = {
        {"g_get_effect_sound_path", {101}, "data-a/sound/effect_banyue.mp3"},
        {"g_get_effect_sound_path", {1}, "data-a/sound/effect_zoulu.mp3"},
        {"g_get_effect_sound_path", {50}, ""},
        {"g_get_effect_sound_path", {118}, ""},
        {"g_get_effect_sound_path", {"101"}, ""},
        {"g_get_effect_sound_path", {}, ""},
        {"g_get_music_sound_path", {1}, "data-a/sound/music_login.mp3"},
        {"g_get_music_sound_path", {6}, "data-a/sound/music_haidishijie.mp3"},
        {"g_get_music_sound_path", {7}, ""},
        {"g_get_music_sound_path", {0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer->call(c.fn, c.args), Values{c.want}) << c.fn << " " << literal_text(arg(c.args, 0));
    EXPECT_EQ(layer->call("g_get_music_sound_cnt"), Values{6});
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(is_sound_path(layer->call("g_get_music_sound_path", {n})[0], "music")) << n;
}

// Swaps in a sound table without either list: counts fall back to 0 and paths to an empty text.
TEST_F(SoundLists, MissingListsGiveDefaults) {
    const Value sounds = g("gdSoundData");
    layer->rt->set_global("gdSoundData", Value(Table::make()));
    EXPECT_EQ(layer->call("g_get_effect_sound_cnt"), Values{0});
    EXPECT_EQ(layer->call("g_get_music_sound_cnt"), Values{0});
    EXPECT_EQ(layer->call("g_get_effect_sound_path", {1}), Values{""});
    EXPECT_EQ(layer->call("g_get_music_sound_path", {1}), Values{""});
    // Puts the shipped table back, since the layer is shared and the other tests of the suite need
    // its lists.
    layer->rt->set_global("gdSoundData", sounds);
}

// Runs on its own layer, as the reload would replace tables under the shared one. Unlike the
// module tables that hold host setters, gdSoundData becomes a new table.
TEST(SoundListsReload, ReloadReplacesTheLists) {
    Layer layer;
    layer.start();
    const Value before = layer.get("gdSoundData");
    // A mark left in the old table. Its absence after the reload shows that the lists were built
    // anew and not merged into the old ones.
    before.table()->set(Value("extra"), Value(1));
    layer.call("reload_client_data");
    const Value after = layer.get("gdSoundData");
    EXPECT_FALSE(after.same_bits(before));
    EXPECT_TRUE(at(after, {"extra"}).is_nil());
    EXPECT_EQ(layer.call("g_get_effect_sound_cnt"), Values{117});
}
