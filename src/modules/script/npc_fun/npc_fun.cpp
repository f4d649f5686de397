// NPC dialogue and NPC functions, "script/npc_fun": the entries the host calls around its NPC talk
// panel. Before drawing it asks for the world data that the texts show; while drawing it takes the
// dialogue, each line, each function caption and the extra text with their live values filled in
// (dynamic_texts.cpp); when the player picks a function it runs the client-side action bound to the
// NPC key (npcFunctions below: open a panel, ask the server for a top player, show a note), and it
// asks whether the panel closes afterwards. gdNPC, gameconf and the store are read at each call.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"
#include "modules/script/npc_fun/dynamic_texts.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

using npc_texts::DynamicEntry;
using npc_texts::ValueList;

// ---- npcFunctions: the client-side action of an NPC key ----------------------------------------

// A first-rank statue: the server's top player of one class and gender, found in one of two world
// records of the class (WorldProp names); the note says that there is none.
struct Statue {
    std::string_view first, second;
    double gender;
    std::string_view note;
};

constexpr Statue kWarriorMale{"prop_first_zs_data", "prop_first_other_zs_data", 1, "npc_fun1"};
constexpr Statue kMageMale{"prop_first_fs_data", "prop_first_other_fs_data", 1, "npc_fun2"};
constexpr Statue kTaoistMale{"prop_first_ds_data", "prop_first_other_ds_data", 1, "npc_fun3"};
constexpr Statue kWarriorFemale{"prop_first_zs_data", "prop_first_other_zs_data", 2, "npc_fun4"};
constexpr Statue kMageFemale{"prop_first_fs_data", "prop_first_other_fs_data", 2, "npc_fun5"};
constexpr Statue kTaoistFemale{"prop_first_ds_data", "prop_first_other_ds_data", 2, "npc_fun6"};

// An action: open `panel` (only for the choice 1 where `choice_one_only`), or look a statue's player up.
struct NpcFunction {
    double key;
    std::string_view panel;
    const Statue* statue = nullptr;
    bool choice_one_only = false;
};

constexpr NpcFunction kNpcFunctions[] = {
    {53, "EmigratedPanel"},
    {106, "NPCbagPanel"},
    {107, "ConvoyBeautyPanel"},
    {117, "NPCbagPanel"},
    {144, {}, &kWarriorMale},
    {145, {}, &kMageMale},
    {146, {}, &kTaoistMale},
    {164, "NPCbagPanel"},
    {178, "SpiderPanel"},
    {186, {}, &kWarriorFemale},
    {187, {}, &kMageFemale},
    {188, {}, &kTaoistFemale},
    {192, "EquipDecomposePanel", nullptr, true},
    {216, "NPCbagPanel"},
    {1431, "WorshipPanel"},
    {5301, "NPCbagPanel"},
};

const NpcFunction* npc_function(const Value& key) {
    if (!key.is_number()) return nullptr;
    const auto* found = std::find_if(std::begin(kNpcFunctions), std::end(kNpcFunctions),
                                     [&](const NpcFunction& f) { return f.key == key.number(); });
    return found == std::end(kNpcFunctions) ? nullptr : found;
}

// One "ui_open" to GameUI with the panel's name alone: the other values keep what the last
// "ui_open" left.
void open_panel(Runtime& rt, std::string_view panel) {
    rt.call("g_dispatcherEvent", {Value("ui_open"), Value("npc_talk_handler"), Value("GameUI"), Value(panel)});
}

// The player of a statue's gender in one world record of its class, or nothing: record 0 holds the
// player id, record 3 the gender.
Value statue_player(Runtime& rt, std::string_view record, double gender) {
    const Value player = npc_texts::world_int(rt, record, 0);
    if (!player.is_number() || !(player.number() > 0)) return Value();
    return rows::is_number(npc_texts::world_int(rt, record, 3), gender) ? player : Value();
}

// Asks the server for the statue's player, from the first record or else the second; shows the
// statue's note when neither holds one.
void show_statue(Runtime& rt, const Statue& statue) {
    for (std::string_view record : {statue.first, statue.second}) {
        const Value player = statue_player(rt, record, statue.gender);
        if (!player.is_nil()) {
            rt.call("g_sendMessage", {Value("MsgGetOtherPlayerDataRequest"), player});
            return;
        }
    }
    rt.call("tknotification.addNote", {text(rt, statue.note), Value(0)});
}

// ---- The entries -------------------------------------------------------------------------------

// The key the host passes; a missing one counts as 0.
Value key_or_zero(const Value& key) { return key.is_nil() ? Value(0) : key; }

// A text with its placeholders filled: a number is filled as its text, any other value comes back as it is.
Value filled(const Value& v, const ValueList& values) {
    if (v.is_text()) return Value(npc_texts::fill_placeholders(v.text(), values));
    if (v.is_number()) return Value(npc_texts::fill_placeholders(number_text(v.number()), values));
    return v;
}

// The dialogue with its placeholders filled. A dialogue of coloured runs gives a new list with each
// run's content filled; the stored runs stay as they are.
Value filled_dialogue(const Value& dialogue, const ValueList& values) {
    if (!dialogue.is_table()) return filled(dialogue, values);
    TableRef out = Table::make();
    dialogue.table()->for_each([&](const Value& key, const Value& run) {
        if (!run.is_table()) {
            out->set(key, run);
            return;
        }
        TableRef copy = Table::make();
        run.table()->for_each([&](const Value& k, const Value& v) { copy->set(k, v); });
        copy->set(Value("content"), filled(run.table()->get("content"), values));
        out->set(key, Value(copy));
    });
    return Value(out);
}

// get_npc_requestwiddata(npcID): raises the world-data requests of the key, if it has any.
Values get_npc_requestwiddata(Runtime& rt, const Values& a) {
    const DynamicEntry* entry = npc_texts::dynamic_entry(arg(a, 0));
    if (entry && entry->request) {
        rt.log_info({arg(a, 0)});
        entry->request(rt);
    }
    return {};
}

// get_npc_talkcontent(npcID): the NPC's dialogue, filled from the key's content values; "" without a
// gdNPC record.
Values get_npc_talkcontent(Runtime& rt, const Values& a) {
    const Value key = key_or_zero(arg(a, 0));
    const Value npc = rows::find(rt, "gdNPC", key);
    if (npc.is_nil()) return {Value("")};
    const Value dialogue = field(npc, Value("text"));
    const DynamicEntry* entry = npc_texts::dynamic_entry(key);
    if (!entry || !entry->content) return {dialogue};
    const ValueList values = entry->content(rt);
    rt.log_info({Value(static_cast<double>(values.size()))});
    return {filled_dialogue(dialogue, values)};
}

// get_npc_talkcontent_sub(npcID, content): one dialogue line, filled from the key's content values.
Values get_npc_talkcontent_sub(Runtime& rt, const Values& a) {
    const DynamicEntry* entry = npc_texts::dynamic_entry(arg(a, 0));
    if (!entry || !entry->content) return {arg(a, 1)};
    return {filled(arg(a, 1), entry->content(rt))};
}

// get_npc_talkfuncname_sub(npcID, content): one function caption, filled from the key's caption
// values. On old clients NPC 1294 shows its caption "0" as nothing and fills none.
Values get_npc_talkfuncname_sub(Runtime& rt, const Values& a) {
    const Value& caption = arg(a, 1);
    if (rows::is_number(arg(a, 0), 1294) && npc_texts::old_client(rt))
        return {caption == Value("0") ? Value("") : caption};
    const DynamicEntry* entry = npc_texts::dynamic_entry(arg(a, 0));
    if (!entry || !entry->caption) return {caption};
    return {filled(caption, entry->caption(rt))};
}

// get_npc_talk_ext_text(npcID): the NPC's extra text, filled from the key's extra-text values; ""
// without a record or an extra text.
Values get_npc_talk_ext_text(Runtime& rt, const Values& a) {
    const Value stored = field(rows::find(rt, "gdNPC", arg(a, 0)), Value("ext_text"));
    if (!stored.is_text() && !stored.is_number()) return {Value("")};
    const std::string ext = npc_texts::value_text(stored);
    if (ext.empty()) return {Value("")};
    rt.log_info({Value("NPC ext_text begin = " + ext)});
    const DynamicEntry* entry = npc_texts::dynamic_entry(arg(a, 0));
    const std::string result = entry && entry->extra ? npc_texts::fill_placeholders(ext, entry->extra(rt)) : ext;
    rt.log_info({Value("NPC ext_text finish = " + result)});
    return {Value(result)};
}

// npc_talk_handler(npcID, data): the client-side action of the key.
Values npc_talk_handler(Runtime& rt, const Values& a) {
    const NpcFunction* f = npc_function(key_or_zero(arg(a, 0)));
    if (!f) return {};
    if (f->statue) {
        show_statue(rt, *f->statue);
    } else if (!f->choice_one_only || rows::is_number(arg(a, 1), 1)) {
        open_panel(rt, f->panel);
    }
    return {};
}

// get_npc_panelcolse(npcID, datax): whether the panel closes after the choice; true unless the key
// says otherwise.
Values get_npc_panelcolse(Runtime& rt, const Values& a) {
    rt.log_info({arg(a, 0), arg(a, 1)});
    const DynamicEntry* entry = npc_texts::dynamic_entry(arg(a, 0));
    return {Value(entry && entry->closes ? entry->closes(arg(a, 1)) : true)};
}

constexpr FunctionRow kFunctions[] = {
    {"get_npc_requestwiddata", get_npc_requestwiddata},
    {"get_npc_talkcontent", get_npc_talkcontent},
    {"get_npc_talkcontent_sub", get_npc_talkcontent_sub},
    {"get_npc_talkfuncname_sub", get_npc_talkfuncname_sub},
    {"get_npc_talk_ext_text", get_npc_talk_ext_text},
    {"npc_talk_handler", npc_talk_handler},
    {"get_npc_panelcolse", get_npc_panelcolse},
};

}  // namespace

void npc_fun(Runtime& rt) {
    register_globals(rt, kFunctions);
    npc_texts::register_dynamic_texts(rt);
}

}  // namespace gamelayer::native
