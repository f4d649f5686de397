// What the guide's tests share: the overlays and walkthrough steps with their expected record keys,
// a started layer with texts of the tests' own, host events, and the events the guide raised, each
// with the guide record the host saw during it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_host.hpp"

namespace guide_test {

using namespace gamelayer;
using namespace gamelayer::testing;

// An overlay: a fixed overlay (step 0) or a walkthrough step. note 0: the overlay writes its type alone.
struct Overlay {
    std::string_view name;
    int step;
    std::array<double, 4> area;   // x, y, w, h
    std::array<double, 5> arrow;  // direction, board w, board h, board x, board y
    int note;                     // guide_fun_<note>
    int type;
    std::string_view state;
};

inline constexpr Overlay kFixed[] = {
    {"showWelcome", 0, {}, {}, 0, 1, "welcome"},
    {"showToNPC", 0, {}, {}, 0, 2, "normal"},
    {"showExitAutoAttack", 0, {0, 320, 50, 20}, {1, 120, 60, 160, 330}, 1, 10, "funcGuide"},
    {"showTask", 0, {4, 254, 185, 56}, {1, 120, 60, 300, 277}, 2, 10, "task"},
    {"showTaskNormal", 0, {0, 0, 800, 480}, {1, 120, 60, 300, 277}, 3, 20, "task"},
    {"showAutoFight", 0, {310, 420, 70, 60}, {0, 120, 60, 310, 340}, 4, 30, "funcGuide"},
    {"showNPCTalk", 0, {543, 74, 90, 42}, {2, 120, 60, 587, 200}, 5, 10, "task"},
    {"showNPCTalkFinished", 0, {543, 74, 90, 42}, {2, 120, 60, 587, 200}, 6, 10, "task"},
    {"showNewEquip", 0, {185, 100, 430, 250}, {3, 120, 60, 225, 126}, 7, 10, "equip"},
    {"showNewSkill", 0, {185, 100, 430, 250}, {3, 120, 60, 225, 126}, 8, 10, "skill"},
    {"showNewFuncConfirm", 0, {120, 66, 560, 358}, {3, 100, 60, 235, 95}, 9, 10, "funcConfirm"},
    {"showOpenMainMenu", 0, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 10, 10, "openMainMenu"},
    {"showNewGift", 0, {380, 215, 40, 50}, {3, 120, 60, 260, 240}, 50, 10, "gift"},
};

inline constexpr Overlay kSteps[] = {
    {"ji_neng", 1, {608, 440, 50, 30}, {3, 120, 60, 490, 447}, 11, 10, "funcGuide"},
    {"ji_neng", 2, {495, 301, 294, 78}, {3, 120, 60, 370, 340}, 12, 10, "funcGuideEnd"},
    {"chong_wu", 1, {505, 370, 55, 55}, {3, 140, 60, 372, 398}, 13, 11, "funcGuide"},
    {"chong_wu", 2, {272, 22, 78, 32}, {2, 140, 60, 310, 130}, 14, 10, "funcGuide"},
    {"chong_wu", 3, {150, 440, 50, 30}, {0, 160, 60, 265, 350}, 15, 10, "funcGuide"},
    {"chong_wu", 4, {110, 376, 60, 32}, {0, 140, 60, 143, 286}, 16, 10, "funcGuideEnd"},
    {"zhuang_bei_qiang_hua", 1, {10, 232, 70, 52}, {1, 160, 60, 210, 258}, 17, 10, "funcGuide"},
    {"zhuang_bei_qiang_hua", 2, {500, 318, 55, 55}, {3, 120, 60, 380, 346}, 18, 10, "funcGuide"},
    {"zhuang_bei_qiang_hua", 3, {260, 105, 72, 40}, {3, 120, 60, 140, 125}, 19, 10, "funcGuideEnd"},
    {"rong_yv", 1, {10, 175, 70, 52}, {1, 160, 60, 210, 201}, 20, 10, "funcGuide"},
    {"rong_yv", 2, {161, 10, 78, 40}, {2, 120, 60, 329, 130}, 21, 10, "funcGuideEnd"},
    {"gong_ji_mo_shi", 1, {214, 425, 44, 44}, {0, 160, 60, 236, 330}, 22, 30, "funcGuide"},
    {"zhuang_bei_jian_ding", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 23, 30, "funcGuide"},
    {"zhuang_bei_jian_ding", 2, {10, 232, 70, 52}, {1, 160, 60, 210, 261}, 24, 30, "funcGuide"},
    {"zhuang_bei_jian_ding", 3, {200, 442, 90, 30}, {0, 160, 60, 245, 353}, 25, 30, "funcGuide"},
    {"shi_tu", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 26, 30, "funcGuide"},
    {"shi_tu", 2, {10, 115, 70, 52}, {1, 160, 60, 210, 141}, 27, 30, "funcGuide"},
    {"shi_tu", 3, {20, 267, 85, 38}, {1, 160, 60, 235, 285}, 28, 30, "funcGuide"},
    {"hang_hui", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 29, 30, "funcGuide"},
    {"hang_hui", 2, {10, 58, 70, 52}, {1, 160, 60, 210, 84}, 30, 30, "funcGuideNext"},
    {"mei_ri_hu_song", 1, {470, 420, 60, 58}, {0, 160, 60, 500, 340}, 31, 30, "funcGuide"},
    {"mei_ri_hu_song", 2, {482, 334, 74, 52}, {0, 160, 60, 520, 250}, 32, 30, "funcGuide"},
    {"mei_ri_hu_song", 3, {223, 130, 130, 32}, {2, 160, 60, 270, 235}, 33, 30, "funcGuide"},
    {"ban_lv", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 34, 30, "funcGuide"},
    {"ban_lv", 2, {10, 115, 70, 52}, {1, 160, 60, 210, 141}, 35, 30, "funcGuide"},
    {"ban_lv", 3, {20, 172, 85, 38}, {1, 160, 60, 235, 190}, 36, 30, "funcGuide"},
    {"zhuang_bei_sheng_ji", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 37, 30, "funcGuide"},
    {"zhuang_bei_sheng_ji", 2, {10, 235, 70, 52}, {1, 160, 60, 210, 261}, 38, 30, "funcGuide"},
    {"zhuang_bei_sheng_ji", 3, {305, 442, 90, 30}, {0, 160, 60, 350, 353}, 39, 30, "funcGuide"},
    {"hun_shi", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 40, 30, "funcGuide"},
    {"hun_shi", 2, {150, 440, 50, 30}, {0, 160, 60, 175, 350}, 41, 30, "funcGuideEnd"},
    {"huan_wu_qi_ling", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 42, 30, "funcGuide"},
    {"huan_wu_qi_ling", 2, {10, 235, 70, 52}, {1, 160, 60, 210, 261}, 43, 30, "funcGuide"},
    {"huan_wu_qi_ling", 3, {410, 442, 90, 30}, {0, 160, 60, 455, 353}, 44, 30, "funcGuide"},
    {"he_cheng", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 45, 30, "funcGuide"},
    {"he_cheng", 2, {10, 235, 70, 52}, {1, 160, 60, 210, 261}, 46, 30, "funcGuide"},
    {"shu_xing_zhuan_yi", 1, {0, 406, 88, 74}, {1, 160, 60, 215, 443}, 47, 30, "funcGuide"},
    {"shu_xing_zhuan_yi", 2, {10, 175, 70, 52}, {1, 160, 60, 210, 201}, 48, 30, "funcGuide"},
    {"shu_xing_zhuan_yi", 3, {515, 442, 90, 30}, {0, 160, 60, 560, 353}, 49, 30, "funcGuide"},
};

const Overlay& fixed(std::string_view name);
// The steps of a walkthrough, in order (none for a name without one).
std::vector<Overlay> steps_of(std::string_view walkthrough);

// The tests' own text of a note key.
std::string note_text(int note);

// The guide record as a map of its keys.
using Record = std::map<std::string, Value>;
// The keys an overlay writes: area, arrow with its note, type (or the type alone).
Record keys_of(const Overlay& o);
// `a` with the keys of `b` written over it.
Record operator+(Record a, const Record& b);

// An event the guide raised: the name, the leading record fields that matter (source, target,
// value_1, ...), and the guide record during its dispatch.
struct Raised {
    std::string name;
    Values fields;
    Record guide;
};

Raised shown(const Record& guide);
Raised hidden(const Record& guide = {});
// A panel event: "ui_open" with source, target and the values given.
Raised panel(std::string_view source, std::string_view target, Values values, const Record& guide);

// A host event and what the guide raises on it.
struct Step {
    std::string what;
    std::string event;
    Values fields;  // source, target, value_1 ..; nothing leaves a field out
    std::vector<Raised> raised;
};

// A started layer over the shipped content, with the tests' own note texts.
struct GuideLayer {
    Layer layer;
    void start();

    void hero(std::string_view key, const Value& v);
    // A quest of a task list ("current_task_list" or "access_task_list") with its line and state.
    void quest(std::string_view list, double id, double line, double state);
    // The host writes the event record (every field it does not give is absent), then dispatches.
    void event(std::string_view name, const Values& fields);
    // A touch of the guide panel with value_1, and a time-out.
    void touch(const Value& v1 = Value("Yes")) { event("lgc_guide", {"GuidePanel::ccTouchBegan", nothing, v1}); }
    void time_out() { event("lgc_guide", {"GuidePanel::onTimeOut"}); }
    void level_up(double level) {
        hero("level", level);
        event("msg_change", {"HandleMessageUpdPlayerLvlExpNotify", nothing, 0, 1});
    }
    Values call(std::string_view name, const Values& args = {}) { return layer.call(name, args); }

    // The guide record now.
    Record guide() const;
    // The events raised since the last look, each shown with as many fields as its expectation
    // gives, and its guide record; the list of events starts again.
    void expect_raised(const std::vector<Raised>& want, const std::string& what);
    // Each step's event in turn, with what it raises.
    void run(const std::vector<Step>& steps);

    static inline const Value nothing{};
};

struct GuideTest : ::testing::Test, GuideLayer {
    void SetUp() override { start(); }
};

// A text of a guide record for messages.
std::string text_of(const Record& r);

}  // namespace guide_test
