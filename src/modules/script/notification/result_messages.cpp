// getErrorMsg: the notes of the server's result codes ("msg_finish" and "ui_notify").
//
// Most codes show the text under "notification_errorcode_" + the code as an ordinary note; the rest
// have a handler of their own below. Texts are looked up when a handler runs, so a reloaded text
// table takes effect at once.
#include <optional>
#include <string>

#include "modules/script/notification/notes.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::notes {

namespace {

// The codes that show "notification_errorcode_" + code, NORMAL, as runs of consecutive codes.
struct Run {
    int first;
    int last;
};
constexpr Run kPlainCodes[] = {
    {-10007, -10007}, {-5005, -5000}, {-4010, -4010}, {-4005, -4000}, {-2004, -2001}, {-1006, -1006},
    {-1004, -1000},   {1, 8},         {10, 10},       {12, 20},       {22, 22},       {24, 25},
    {27, 29},         {31, 34},       {36, 36},       {39, 46},       {49, 58},       {61, 63},
    {72, 73},         {75, 76},       {80, 82},       {85, 85},       {90, 91},       {96, 96},
    {100, 113},       {120, 128},     {130, 137},     {140, 143},     {150, 151},     {160, 165},
    {170, 170},       {175, 191},     {204, 204},     {216, 217},     {220, 220},     {226, 227},
    {230, 232},       {241, 241},     {243, 255},     {260, 262},     {265, 266},     {283, 283},
    {285, 287},       {300, 303},     {306, 306},     {310, 311},     {401, 401},     {410, 417},
    {420, 420},       {450, 451},     {460, 460},     {500, 502},     {510, 511},     {603, 612},
    {700, 703},       {800, 807},     {902, 908},     {911, 917},     {919, 919},     {930, 936},
    {938, 938},       {940, 946},     {950, 950},     {952, 958},     {1001, 1005},   {1010, 1011},
    {1013, 1013},     {1020, 1023},   {1040, 1043},   {1050, 1053},   {1060, 1062},   {1071, 1071},
    {1080, 1083},     {1102, 1102},   {1104, 1104},   {1107, 1109},   {1111, 1121},   {1202, 1202},
    {1210, 1214},     {1220, 1221},   {1230, 1231},   {1310, 1312},   {1315, 1315},   {10000, 10002},
    {10010, 10019},   {10100, 10106}, {11001, 11003}, {11010, 11010}, {11012, 11012},
};

// Codes whose note is the text of a key of its own, NORMAL.
struct KeyedCode {
    int code;
    std::string_view key;
};
constexpr KeyedCode kKeyedCodes[] = {
    {97, "notification_errorcode_V10_1"},      {959, "notification_errorcode_V10_2"},
    {960, "notification_errorcode_V10_3"},     {961, "notification_errorcode_V10_4"},
    {962, "notification_errorcode_V10_5"},     {963, "notification_errorcode_V10_6"},
    {290, "notification_errorcode_V10_7"},     {1122, "notification_errorcode_V10_8"},
    {-997, "notification_errorcode_V10_9"},    {-998, "notification_errorcode_V10_10"},
    {-999, "notification_errorcode_V10_11"},   {-9000, "notification_errorcode_V10_12"},
    {-9001, "notification_errorcode_V10_13"},  {-9002, "notification_errorcode_V10_14"},
    {-9003, "notification_errorcode_V10_15"},  {-9004, "notification_errorcode_V10_16"},
    {-9006, "notification_errorcode_V10_17"},  {-90007, "notification_errorcode_V10_18"},
};

// Codes whose note is a fixed text, shown as written, NORMAL.
struct FixedCode {
    int code;
    std::string_view text;
};
constexpr FixedCode kFixedCodes[] = {
    {-6000, "Exceeding the maximum number of times"},
    {-6001, "in 30s only one time !"},
    {-6007, "invite Success !"},
    {-6008, "repeat invite !"},
    {-6009, "invite failed !"},
    {-6010, "invite times limit !"},
    {-6011, "SỰ KIỆN CHƯA DIỄN RA !"},
};

// Silent codes: the empty text, NORMAL, which the host shows nothing for.
constexpr int kSilentCodes[] = {11, 229, 305, 11011};

// The display name of the item whose static id the target holds, or nothing when the target names
// no item of gdItems (an empty or non-numeric target, an unknown id, a row without a name).
std::optional<std::string> item_name(Runtime& rt, const Value& target) {
    const std::optional<double> id = to_number(target);
    if (!id) return std::nullopt;
    return row_name(rt, "gdItems", Value(*id));
}

// Codes 280 and 281: an item named by the target.
ResultHandler item_handler(std::string_view found_key) {
    return [found_key](Runtime& rt, const Value&, const Value& target) -> Note {
        if (const std::optional<std::string> name = item_name(rt, target))
            return note(Value(plain_text(text_of(rt, found_key)) + *name), NORMAL);
        return note(text_of(rt, "notification_errorcode_280_2"), NORMAL);
    };
}

ResultHandler keyed(std::string key, NoteType type) {
    return [key = std::move(key), type](Runtime& rt, const Value&, const Value&) { return note(text_of(rt, key), type); };
}

ResultTable build() {
    ResultTable t;
    for (const Run& run : kPlainCodes)
        for (int code = run.first; code <= run.last; ++code)
            t.emplace(code, keyed("notification_errorcode_" + number_text(code), NORMAL));
    for (const KeyedCode& k : kKeyedCodes) t.emplace(k.code, keyed(std::string(k.key), NORMAL));
    for (const FixedCode& f : kFixedCodes)
        t.emplace(f.code, [text = f.text](Runtime&, const Value&, const Value&) { return note(Value(text), NORMAL); });
    for (int code : kSilentCodes)
        t.emplace(code, [](Runtime&, const Value&, const Value&) { return note(Value(""), NORMAL); });
    // Success is only worth a note as the answer to the login.
    t.emplace(0, [](Runtime& rt, const Value& source, const Value&) {
        if (source.is_text() && source.text() == "HandleMessageLoginResponse")
            return note(text_of(rt, "notification_errorcode_0"), NORMAL);
        return note(Value(""), NORMAL);
    });
    t.emplace(95, keyed("notification_errorcode_95", NORMAL_RED));
    t.emplace(284, [](Runtime& rt, const Value&, const Value&) { return untyped(text_of(rt, "notification_errorcode_284")); });
    t.emplace(280, item_handler("notification_errorcode_280_1"));
    t.emplace(281, item_handler("notification_errorcode_281_1"));
    return t;
}

}  // namespace

const ResultTable& result_table() {
    static const ResultTable table = build();
    return table;
}

}  // namespace gamelayer::native::notes
