// Name and word queries of "script/common_fun": a random character name, a random loading tip, the
// banned-word filter and the account-name check.
//
// The lists are read by their global names at every call: gdNames (script/name_data), gdFilter
// (script/filter_data) and gdRandomTips (data/random_tips). Draws come from the runtime's generator.
// Words and names are compared as bytes: no case folding, no normalisation.
#include <cstdint>
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

constexpr double kMale = 1;

// The length of a list, 0 for anything that is not a table.
std::size_t list_length(const Value& list) { return list.is_table() ? list.table()->length() : 0; }

// One entry of a list drawn uniformly from 1 to its length, or nothing for an empty list (which
// draws nothing).
Value draw(Runtime& rt, const Value& list) {
    const std::size_t n = list_length(list);
    if (n == 0) return Value();
    return list.table()->get(static_cast<double>(rt.random_int(1, static_cast<std::int64_t>(n))));
}

// A part of a name drawn from a list; the text of `fallback_key` when the list is empty or the entry
// drawn is not a text.
std::string name_part(Runtime& rt, const Value& list, std::string_view fallback_key) {
    const Value part = draw(rt, list);
    return part.is_text() ? std::string(part.text()) : plain_text(text(rt, fallback_key));
}

// cb_get_random_name(gender): a family name of nameA followed directly by a given name, of nameB for
// gender 1 and of nameC for any other value.
Values cb_get_random_name(Runtime& rt, const Values& a) {
    const Value names = rt.global("gdNames");
    const bool male = rows::is_number(arg(a, 0), kMale);
    std::string name = name_part(rt, field(names, Value("nameA")), "common_fun_1");
    name += name_part(rt, field(names, Value(male ? "nameB" : "nameC")), "common_fun_2");
    return {Value(name)};
}

// g_get_random_tips(): an entry of gdRandomTips drawn at random, with its colour markup; "" when
// the list is empty.
Values g_get_random_tips(Runtime& rt, const Values&) {
    const Value tip = draw(rt, rt.global("gdRandomTips"));
    return {tip.is_nil() ? Value("") : tip};
}

// Whether any banned entry of gdFilter occurs in the text as a plain run of bytes. Empty entries and
// entries that are not texts are passed over.
bool holds_banned_word(Runtime& rt, std::string_view text) {
    const Value list = rt.global("gdFilter");
    const std::size_t n = list_length(list);
    for (std::size_t i = 1; i <= n; ++i) {
        const Value entry = list.table()->get(static_cast<double>(i));
        if (!entry.is_text() || entry.text().empty()) continue;
        if (text.find(entry.text()) != std::string_view::npos) return true;
    }
    return false;
}

// g_get_string_permit(text): the text unchanged, and true when it holds no banned entry. A value
// that is not a text holds no words: it comes back unchanged with true.
Values g_get_string_permit(Runtime& rt, const Values& a) {
    const Value& subject = arg(a, 0);
    const bool permitted = !subject.is_text() || !holds_banned_word(rt, subject.text());
    return {subject, Value(permitted)};
}

bool account_name_byte(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c == '.' || c == '%' || c == '+' || c == '-' || c == '@';
}

// g_check_username(name): 1 when the name has at least one byte and every byte is an ASCII letter
// or digit or one of . % + - @; else 0 (a value that is not a text included).
Values g_check_username(Runtime&, const Values& a) {
    const Value& name = arg(a, 0);
    if (!name.is_text() || name.text().empty()) return {Value(0)};
    for (const char c : name.text())
        if (!account_name_byte(static_cast<unsigned char>(c))) return {Value(0)};
    return {Value(1)};
}

constexpr FunctionRow kRows[] = {
    {"cb_get_random_name", cb_get_random_name},
    {"g_get_random_tips", g_get_random_tips},
    {"g_get_string_permit", g_get_string_permit},
    {"g_check_username", g_check_username},
};

}  // namespace

void common_fun_names_words(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
