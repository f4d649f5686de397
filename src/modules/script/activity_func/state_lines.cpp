// The status lines of "script/activity_func": while the player is inside an activity, the host's
// status panel shows the time left and a few live figures of that activity, each line raised through
// the line-builder protocol as coloured pieces. The figures are the scene's and the hero's properties
// that the host keeps in the store; the activities are named by their abbreviations in EID, read on
// every call.
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/script/activity_func/captions.hpp"
#include "modules/script/common_fun/line_builder.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kSource = "activity_build_activity_state";
constexpr double kFontSize = 14;

// isTimeLabel of a stop: set on the time line, to which the host adds the time left.
constexpr double kTimeLine = 1;
constexpr double kOtherLine = 0;

// The lines of one call. Each piece is looked up or read just before it is raised, so the host sees
// lookups and events in the order of the line.
class StatusLines {
public:
    StatusLines(Runtime& rt, const Value& data_x) : rt_(rt), data_x_(data_x.is_nil() ? Value(0) : data_x) {}

    StatusLines& start() {
        line_builder::start(rt_, kSource);
        return *this;
    }
    StatusLines& white(const Value& piece) { return add(piece, line_builder::kWhite); }
    StatusLines& green(const Value& piece) { return add(piece, line_builder::kGreen); }
    StatusLines& yellow(const Value& piece) { return add(piece, line_builder::kYellow); }
    void stop(double time_label = kOtherLine) { line_builder::stop(rt_, kSource, Value(time_label)); }

    Value caption(int n) { return activity_captions::caption(rt_, n); }

    // A live property of the scene or of the hero by its name in SceneProp or EntityProp; 0 when the
    // store holds none.
    Value scene(std::string_view name) { return prop("SceneProp", "cb_get_scene_prop", name); }
    Value hero(std::string_view name) { return prop("EntityProp", "cb_get_entity_prop", name); }
    // Scene property 0, where the host keeps the guild war's guild name.
    Value scene_zero() { return arg(rt_.call("cb_get_scene_prop", {Value(0)}), 0); }

    // The figure that the host passed (0 when it passed none).
    const Value& data_x() const { return data_x_; }

    Runtime& rt() { return rt_; }

private:
    StatusLines& add(const Value& piece, int colour) {
        line_builder::add(rt_, kSource, piece, kFontSize, colour);
        return *this;
    }
    Value prop(std::string_view enumeration, std::string_view query, std::string_view name) {
        const Value ids = rt_.global(enumeration);
        const Value id = ids.is_table() ? rt_.index(ids, Value(name), enumeration) : Value();
        if (id.is_nil()) return Value(0);
        return arg(rt_.call(query, {id}), 0);
    }

    Runtime& rt_;
    Value data_x_;
};

// A hint line: caption 8, then the hint in green.
void hint(StatusLines& l, int n) { l.start().white(l.caption(8)).green(l.caption(n)).stop(); }

void jtbg(StatusLines& l) {
    l.start().white(l.caption(3));
    l.yellow(Value(text_or_empty(l.scene("now_monster")) + "/" + text_or_empty(l.scene("max_monster")))).stop();
}

// The escort: the target's name from the activity screen's texts, and the NPC who takes her in.
void mnhs(StatusLines& l) {
    Runtime& rt = l.rt();
    l.start().white(l.caption(4));
    const Value key("convoyBeautyTarget" + text_or_empty(l.hero("attr_meinvhusong_mid")));
    l.yellow(arg(rt.call("get_layout_string", {Value("activity"), key}), 0)).stop();
    l.start().white(l.caption(5));
    const Value npc = field(rt.global("gdGame"), Value("girlSubmitNPC"));
    l.yellow(arg(rt.call("cb_get_npc_name", {npc}), 0)).stop();
    l.start().green(l.caption(6)).stop();
}

// The guild war: the guild's name when the host has put one in scene property 0.
void hhzdz(StatusLines& l) {
    const Value guild = l.scene_zero();
    if (guild.is_text() && !guild.text().empty()) l.start().white(l.caption(7)).yellow(guild).stop();
    hint(l, 9);
}

void cyxg(StatusLines& l) { hint(l, 10); }

// The camp battle: camp 2 is the Ma camp with score b, every other camp the Người camp with score a.
void wyzc(StatusLines& l) {
    const bool camp_b = l.hero("attr_faction_id") == Value(2);
    l.start().white(l.caption(13)).yellow(l.caption(camp_b ? 12 : 11)).stop();
    l.start().white(l.caption(14)).yellow(l.data_x()).stop();
    l.start().white(l.caption(15)).yellow(l.scene(camp_b ? "wyzc_score_b" : "wyzc_score_a")).stop();
}

void tdbk(StatusLines& l) {
    l.start().white(l.caption(16)).yellow(l.scene("tdbk_boss_idx")).stop();
    l.start().white(l.caption(17)).yellow(l.scene("tdbk_kill_count")).stop();
    l.start().white(l.caption(18)).yellow(Value(text_or_empty(l.scene("tdbk_buff_data")) + "%")).stop();
    hint(l, 19);
}

// Six waves; the scene counts them from 0.
void zssd(StatusLines& l) {
    l.start().white(l.caption(16));
    l.yellow(Value(to_number(l.scene("zssd_monster_wave")).value_or(0) + 1)).yellow(Value("/6")).stop();
    l.start().white(l.caption(20)).yellow(l.scene("zssd_kill_count")).stop();
    hint(l, 21);
}

void ysjdc(StatusLines& l) {
    l.start().white(l.caption(22)).yellow(l.data_x()).stop();
    hint(l, 23);
}

void zszb(StatusLines& l) {
    l.start().white(l.caption(24)).yellow(l.scene("zszb_player_cnt")).stop();
    hint(l, 25);
}

void mls(StatusLines& l) {
    const bool waiting = l.scene("mls_begin_state") == Value(0);
    l.start().white(l.caption(waiting ? 26 : 27)).stop();
}

void mlsd(StatusLines& l) {
    l.start().white(l.caption(28)).yellow(l.scene("mlsd_defencer_count")).stop();
    l.start().white(l.caption(29)).yellow(l.scene("mlsd_monster_wave")).stop();
}

// The layer and what the next layer costs.
void lhg(StatusLines& l) {
    l.start().white(l.caption(30)).yellow(l.scene("lhg_layer")).stop();
    l.start().white(l.caption(8)).green(l.caption(31)).yellow(l.scene("lhg_liehuolin_to_next_layer"));
    l.green(l.caption(32)).yellow(l.scene("lhg_gold_to_next_layer"));
    l.green(l.caption(33)).yellow(l.scene("lhg_diamond_to_next_layer"));
    l.green(l.caption(34)).yellow(l.scene("lhg_honor_to_next_layer"));
    l.green(l.caption(35)).stop();
}

void slhd(StatusLines& l) { l.start().white(l.caption(36)).yellow(l.hero("attr_slhd_score")).stop(); }

void wxly(StatusLines& l) {
    l.start().white(l.caption(37)).yellow(l.scene("wxly_boss_kill_cnt")).stop();
    hint(l, 38);
}

// The activities with lines of their own (handleFunc), by abbreviation.
struct Handler {
    std::string_view abbreviation;
    void (*lines)(StatusLines&);
};

constexpr Handler kHandlers[] = {
    {"jtbg", jtbg}, {"mnhs", mnhs}, {"hhzdz", hhzdz}, {"cyxg", cyxg}, {"wyzc", wyzc},
    {"tdbk", tdbk}, {"zssd", zssd}, {"ysjdc", ysjdc}, {"zszb", zszb}, {"mls", mls},
    {"mlsd", mlsd}, {"lhg", lhg},   {"slhd", slhd},   {"wxly", wxly},
};

// The handler of an activity id, built anew from EID: an abbreviation that EID lacks has no
// activity, and is skipped with a line that names it.
void (*handler_of(Runtime& rt, const Value& activity))(StatusLines&) {
    const Value eid = rt.global("EID");
    void (*found)(StatusLines&) = nullptr;
    for (const Handler& h : kHandlers) {
        const Value id = field(eid, Value(h.abbreviation));
        if (id.is_nil()) {
            rt.log_error({Value("activity_build_activity_state, unknown activity abbreviation:"), Value(h.abbreviation)});
            continue;
        }
        if (id == activity) found = h.lines;
    }
    return found;
}

// activity_build_activity_state(activityID, dataX, dataY, dataZ): the status lines of one activity.
// dataX is the host's figure for the camp battle (personal score) and ysjdc (current score); dataY
// and dataZ are not used. Returns nothing.
Values activity_build_activity_state(Runtime& rt, const Values& a) {
    const Value& activity = arg(a, 0);
    StatusLines lines(rt, arg(a, 1));
    if (!activity.is_number() || !(activity.number() > 0)) {
        lines.start().white(lines.caption(1)).stop();
        return {};
    }
    lines.start().white(lines.caption(2)).stop(kTimeLine);
    if (auto own = handler_of(rt, activity)) own(lines);
    return {};
}

constexpr FunctionRow kRows[] = {
    {"activity_build_activity_state", activity_build_activity_state},
};

}  // namespace

void activity_func_state(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
