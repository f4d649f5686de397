// The chat line builder "script/chat_func": a chat message, with the elements its sender embedded
// (emoticons, links to items, scenes, NPCs, monsters, activities, positions, players and teams), becomes
// a run of numbered display commands that a dispatcher hands to the host's chat panels. The same
// parse checks the item links of a message before it is sent, and turns a message into the
// colour-run text of a top note.
//
// Element markup: "[", white space, a key of ASCII letters, white space, ":", white space, the numbers
// part (digits, commas and blanks), the rest up to the first "]" without the white space before it,
// "]". The matcher walks the bytes once: a "[" that begins no element costs the bytes of its head,
// and once no "]" follows, nothing later can close an element.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamelayer/error.hpp"
#include "modules/modules.hpp"
#include "modules/script/common_fun/line_builder.hpp"
#include "modules/script/common_fun/rich_text.hpp"
#include "modules/script/common_fun/rows.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// The display commands, as the first value handed to a dispatcher.
enum Command : int {
    kLineStart = 1,
    kLineEnd = 2,
    kLabel = 3,
    kImage = 4,
    kPlayer = 5,
    kGender = 6,
    kItem = 7,
    kScene = 8,
    kNpc = 9,
    kMonster = 10,
    kActivity = 11,
    kPosition = 12,
    kTeam = 13,
    kGmPlayer = 20,
};

// Takes the values of one command: the command, then up to four more.
using Dispatch = std::function<void(const Values&)>;

// ---- The element matcher -------------------------------------------------------------------------

// White space of the markup: blank, tab, line feed, carriage return, vertical tab, form feed.
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
// The numbers part takes digits, commas and the blank (no other white space).
bool number_byte(char c) { return digit(c) || c == ',' || c == ' '; }

struct Element {
    std::size_t end = 0;       // one past its "]"
    std::string_view key;      // the letters
    std::string_view numbers;  // the numbers part as written
    std::string_view rest;     // the text after the numbers part, without the white space before "]"
};

// What an attempt at one "[" found.
enum class Attempt { Found, NoElement, NoClose };

std::size_t skip_space(std::string_view s, std::size_t i) {
    while (i < s.size() && space(s[i])) ++i;
    return i;
}

// The element that begins at the "[" at `open`. NoClose: its head is complete but no "]" follows it.
Attempt element_at(std::string_view s, std::size_t open, Element& e) {
    std::size_t i = skip_space(s, open + 1);
    const std::size_t key_begin = i;
    while (i < s.size() && rich_text::ascii_letter(s[i])) ++i;
    if (i == key_begin) return Attempt::NoElement;
    e.key = s.substr(key_begin, i - key_begin);
    i = skip_space(s, i);
    if (i >= s.size() || s[i] != ':') return Attempt::NoElement;
    const std::size_t space_begin = i + 1;
    const std::size_t space_end = skip_space(s, space_begin);
    // The white space after the colon is as long as it can be while a numbers part still follows:
    // all of it before a digit or a comma; otherwise it gives back up to its last blank, which is
    // then the whole numbers part (a blank is the only white space the numbers part takes).
    std::size_t numbers_begin = space_end;
    if (space_end >= s.size() || !(digit(s[space_end]) || s[space_end] == ',')) {
        while (numbers_begin > space_begin && s[numbers_begin - 1] != ' ') --numbers_begin;
        if (numbers_begin == space_begin) return Attempt::NoElement;
        --numbers_begin;
    }
    std::size_t numbers_end = numbers_begin;
    while (numbers_end < s.size() && number_byte(s[numbers_end])) ++numbers_end;
    e.numbers = s.substr(numbers_begin, numbers_end - numbers_begin);
    const std::size_t close = s.find(']', numbers_end);
    if (close == std::string_view::npos) return Attempt::NoClose;
    std::size_t rest_end = close;
    while (rest_end > numbers_end && space(s[rest_end - 1])) --rest_end;
    e.rest = s.substr(numbers_end, rest_end - numbers_end);
    e.end = close + 1;
    return Attempt::Found;
}

// The runs of digits of a numbers part, each as a decimal number.
std::vector<Value> numbers_of(std::string_view part) {
    std::vector<Value> out;
    std::size_t i = 0;
    while (i < part.size()) {
        if (!digit(part[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < part.size() && digit(part[i])) ++i;
        const std::optional<double> n = text_to_number(part.substr(begin, i - begin));
        out.emplace_back(n ? Value(*n) : Value());
    }
    return out;
}

// ---- The commands of elements and lines ----------------------------------------------------------

// What an element's key becomes.
enum class Kind { Link, Emoticon, Player, Team };

struct KeyRow {
    std::string_view key;
    Command command;
    Kind kind;
};

constexpr KeyRow kKeys[] = {
    {"emoticons", kImage, Kind::Emoticon}, {"item", kItem, Kind::Link},
    {"scene", kScene, Kind::Link},         {"npc", kNpc, Kind::Link},
    {"monster", kMonster, Kind::Link},     {"activity", kActivity, Kind::Link},
    {"position", kPosition, Kind::Link},   {"player", kPlayer, Kind::Player},
    {"team", kTeam, Kind::Team},
};

void send_label(const Dispatch& d, const Value& chat_type, std::string_view label) {
    if (!label.empty()) d({Value(kLabel), chat_type, Value(label)});
}

// The command of one element; a key the table lacks sends nothing.
void send_element(Runtime& rt, const Dispatch& d, const Value& chat_type, const Element& e) {
    for (const KeyRow& row : kKeys) {
        if (row.key != e.key) continue;
        const std::vector<Value> n = numbers_of(e.numbers);
        const auto number = [&n](std::size_t i) { return i < n.size() ? n[i] : Value(); };
        const Value command(row.command);
        switch (row.kind) {
            case Kind::Link: d({command, chat_type, number(0), number(1), number(2)}); break;
            case Kind::Emoticon:
                d({command, chat_type, Value("emoticons" + std::string(e.numbers)), Value("chat")});
                break;
            case Kind::Player: d({command, chat_type, Value(e.rest), number(0)}); break;
            case Kind::Team: d({command, chat_type, text(rt, "chat_func_1"), number(0)}); break;
        }
        return;
    }
}

// The parse of a chat text: labels between the elements, and each element's command.
void send_chat_text(Runtime& rt, const Dispatch& d, const Value& chat_type, std::string_view s) {
    std::size_t label_begin = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = s.find('[', from);
        if (open == std::string_view::npos) break;
        Element e;
        const Attempt found = element_at(s, open, e);
        // The head of an element holds no "]": with none behind it, no later "[" can close either.
        if (found == Attempt::NoClose) break;
        if (found == Attempt::NoElement) {
            from = open + 1;
            continue;
        }
        send_label(d, chat_type, s.substr(label_begin, open - label_begin));
        send_element(rt, d, chat_type, e);
        label_begin = from = e.end;
    }
    send_label(d, chat_type, s.substr(label_begin));
}

std::string chat_string(Runtime& rt, const std::string& key) {
    return text_or_empty(arg(rt.call("get_layout_string", {Value("chat"), Value(key)}), 0));
}

// One chat line: the channel, the sender's parts, the message.
void send_chat_line(Runtime& rt, const Dispatch& d, const Values& a) {
    const Value chat_type = arg(a, 0).is_nil() ? Value(0) : arg(a, 0);
    const Value& pid = arg(a, 1);
    const std::string name = text_or_empty(arg(a, 2));
    const bool whisper_or_gm = rows::is_number(chat_type, 6) || rows::is_number(chat_type, 8);
    const bool gm_line = rows::is_number(chat_type, 8);
    const bool from_below_zero = pid.is_number() && pid.number() < 0;

    d({Value(kLineStart)});
    d({Value(kLabel), chat_type,
       Value(chat_string(rt, "channelHead") + chat_string(rt, "channel" + text_or_empty(chat_type)) +
             chat_string(rt, "channelTail"))});
    if (whisper_or_gm && from_below_zero) send_label(d, chat_type, text_or_empty(text(rt, "chat_func_2")));
    if (!rows::is_number(chat_type, 1) && !name.empty()) {
        if (gm_line) {
            d({Value(kImage), chat_type, Value("logo"), Value("chat")});
            d({Value(kGmPlayer), chat_type, Value(name), pid});
        } else {
            d({Value(kPlayer), chat_type, Value(name), pid});
            d({Value(kGender), chat_type, Value(chat_string(rt, rows::is_number(arg(a, 3), 2) ? "girl" : "boy"))});
            const Value& vip = arg(a, 4);
            if (vip.is_number() && vip.number() > 0)
                d({Value(kImage), chat_type, Value("vip" + number_text(vip.number())), Value("common")});
        }
    }
    if (whisper_or_gm)
        send_label(d, chat_type, text_or_empty(from_below_zero ? text(rt, "chat_func_3") : text(rt, "chat_func_4")));
    send_chat_text(rt, d, chat_type, ": " + text_or_empty(arg(a, 5)));
    d({Value(kLineEnd), chat_type});
}

// The dispatcher of the host's chat panels: each command as a "lua_change" event from `source`.
Dispatch event_dispatcher(Runtime& rt, std::string_view source) {
    return [&rt, source](const Values& v) {
        line_builder::raise(rt, source, arg(v, 0), arg(v, 1), arg(v, 2), arg(v, 3), arg(v, 4));
    };
}

// A dispatcher the host passed: its function, called with the values of each command.
Dispatch host_dispatcher(Runtime& rt, const Value& fn) {
    return [&rt, fn](const Values& v) { rt.call_value(fn, v, "chat dispatcher"); };
}

// ---- Host entries ---------------------------------------------------------------------------------

// cb_build_chat_msg(chatType, pid, playerName, gender, vipLevel, chatText, dispatcher)
Values cb_build_chat_msg(Runtime& rt, const Values& a) {
    const Value& fn = arg(a, 6);
    if (fn.is_function()) {
        send_chat_line(rt, host_dispatcher(rt, fn), a);
        return {};
    }
    if (!fn.is_nil()) rt.log_error({Value("cb_build_chat_msg, dispatcher is not a function:"), fn});
    send_chat_line(rt, event_dispatcher(rt, "cb_build_chat_msg"), a);
    return {};
}

// cb_build_mini_chat_msg(chatType, pid, playerName, gender, vipLevel, chatText): the small chat box.
Values cb_build_mini_chat_msg(Runtime& rt, const Values& a) {
    send_chat_line(rt, event_dispatcher(rt, "cb_build_mini_chat_msg"), a);
    return {};
}

// The static id of the player's item `instance` (nothing when the player holds no such item), from
// the host.
Value item_sid(Runtime& rt, const Value& instance) {
    const Value service = rt.lookup("Items.getItemSID");
    if (!service.is_function()) throw Error("host service Items.getItemSID is not provided");
    return arg(rt.call_value(service, {instance}, "Items.getItemSID"), 0);
}

// cb_test_chat_send_item(chatText): 1 when some item link names an item that the player does not
// hold under that static id, else 0.
Values cb_test_chat_send_item(Runtime& rt, const Values& a) {
    bool failed = false;
    const Dispatch check = [&rt, &failed](const Values& v) {
        if (!rows::is_number(arg(v, 0), kItem)) return;
        const Value& sid = arg(v, 2);
        const Value& instance = arg(v, 4);
        // A link without an instance names no item the host could find.
        if (!instance.is_number()) {
            failed = true;
            return;
        }
        const Value held = item_sid(rt, instance);
        if (!held.is_number() || !(held.number() > 0) || !sid.is_number() || held.number() != sid.number())
            failed = true;
    };
    send_chat_text(rt, check, Value(0), text_or_empty(arg(a, 0)));
    return {Value(failed ? 1 : 0)};
}

std::string run(char letter, std::string_view text) { return "{" + std::string(1, letter) + std::string(text) + "}"; }

// The first result of a name query for the first number of a link.
std::string name_of(Runtime& rt, std::string_view query, const Value& id) {
    return text_or_empty(arg(rt.call(query, {id}), 0));
}

// cb_convert_top_note_msg(baseString): the message as colour runs.
Values cb_convert_top_note_msg(Runtime& rt, const Values& a) {
    std::string note;
    const Dispatch append = [&rt, &note](const Values& v) {
        const Value& first = arg(v, 2);
        switch (static_cast<int>(rows::number_or_zero(arg(v, 0)))) {
            case kLabel: note += run(rich_text::kYellow, text_or_empty(first)); break;
            case kPlayer: note += run(rich_text::kBlue, text_or_empty(first)); break;
            case kItem: note += run(rich_text::kYellow, "[" + name_of(rt, "g_get_item_name", first) + "]"); break;
            case kScene: note += run(rich_text::kBlue, name_of(rt, "cb_get_scene_name", first)); break;
            case kNpc: note += run(rich_text::kYellow, name_of(rt, "cb_get_npc_name", first)); break;
            case kMonster: note += run(rich_text::kGreen, name_of(rt, "g_get_monster_name", first)); break;
            case kActivity: note += run(rich_text::kYellow, name_of(rt, "get_activity_name", first)); break;
            case kPosition:
                // A position needs both numbers; a link with fewer shows nothing.
                if (first.is_number() && arg(v, 3).is_number())
                    note += run(rich_text::kWhite,
                                "(" + number_text(first.number()) + "," + number_text(arg(v, 3).number()) + ")");
                break;
            default: break;  // emoticons and team links show nothing
        }
    };
    send_chat_text(rt, append, Value(0), text_or_empty(arg(a, 0)));
    return {Value(note)};
}

// ---- gdChatBuilderHelper: the builder's operations with a dispatcher of the host's -----------------

// Runs `op` with the host's dispatcher, or logs that the first argument is none.
template <void (*Op)(Runtime&, const Dispatch&, const Values&)>
Values with_dispatcher(Runtime& rt, const Values& a, std::string_view message) {
    const Value& fn = arg(a, 0);
    if (!fn.is_function()) {
        rt.log_error({Value(message), fn});
        return {};
    }
    Op(rt, host_dispatcher(rt, fn), a);
    return {};
}

void op_start(Runtime&, const Dispatch& d, const Values&) { d({Value(kLineStart)}); }
void op_stop(Runtime&, const Dispatch& d, const Values& a) { d({Value(kLineEnd), arg(a, 1)}); }
void op_send_label(Runtime&, const Dispatch& d, const Values& a) { send_label(d, arg(a, 1), text_or_empty(arg(a, 2))); }
void op_send_chat_text(Runtime& rt, const Dispatch& d, const Values& a) {
    send_chat_text(rt, d, arg(a, 1), text_or_empty(arg(a, 2)));
}

Values helper_start(Runtime& rt, const Values& a) {
    return with_dispatcher<op_start>(rt, a, "gdChatBuilderHelper.start, dispatcher is not a function:");
}
Values helper_stop(Runtime& rt, const Values& a) {
    return with_dispatcher<op_stop>(rt, a, "gdChatBuilderHelper.stop, dispatcher is not a function:");
}
Values helper_send_label(Runtime& rt, const Values& a) {
    return with_dispatcher<op_send_label>(rt, a, "gdChatBuilderHelper.sendLabel, dispatcher is not a function:");
}
Values helper_send_chat_text(Runtime& rt, const Values& a) {
    return with_dispatcher<op_send_chat_text>(rt, a, "gdChatBuilderHelper.sendChatText, dispatcher is not a function:");
}

constexpr FunctionRow kFunctions[] = {
    {"cb_build_chat_msg", cb_build_chat_msg},
    {"cb_build_mini_chat_msg", cb_build_mini_chat_msg},
    {"cb_test_chat_send_item", cb_test_chat_send_item},
    {"cb_convert_top_note_msg", cb_convert_top_note_msg},
};

constexpr FunctionRow kHelper[] = {
    {"start", helper_start},
    {"stop", helper_stop},
    {"sendLabel", helper_send_label},
    {"sendChatText", helper_send_chat_text},
};

}  // namespace

void chat_func(Runtime& rt) {
    register_globals(rt, kFunctions);
    register_members(rt, "gdChatBuilderHelper", kHelper);
}

}  // namespace gamelayer::native
