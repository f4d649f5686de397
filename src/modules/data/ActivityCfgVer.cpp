// The accessors of tActivityCfgVer ("data/ActivityCfgVer"): the configuration version the client
// carries for each activity, and the patch text that the host keeps and runs.
//
// Patch text holds one chunk per activity: a start text "tActivityCfgPatch[<digits>]" and everything
// up to the end marker ("--act_config_end"). Each chunk is handed to the host's keeper
// CachePatchCleartext with a head that makes sure tActivityCfgPatch exists and a tail that applies
// the patch. The layer never runs a chunk itself.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kTable = "tActivityCfgVer";
constexpr std::string_view kPatchTable = "tActivityCfgPatch";
constexpr std::string_view kStartText = "tActivityCfgPatch[";
constexpr std::string_view kEndWord = "act_config_end";
constexpr std::string_view kHead =
    "if type(tActivityCfgPatch) ~= \"table\" then\n"
    "\ttActivityCfgPatch = {}\n"
    "end\n"
    "\n";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

// The id as the tail writes it: a whole number in decimal, leading zeros dropped.
std::string tail_for_digits(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    const std::string_view number = first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
    std::string tail = "\n";
    tail += kStartText;
    tail += number;
    tail += "].update()";
    return tail;
}

std::string tail_for_number(double id) {
    std::string tail = "\n";
    tail += kStartText;
    append_number(tail, id);
    tail += "].update()";
    return tail;
}

struct StartText {
    std::size_t begin = std::string_view::npos;  // the "t" of the start text
    std::size_t close = std::string_view::npos;  // its closing "]"
    std::string_view id;                          // the digits between the brackets
};

// The first start text at or after `from`: the prefix followed by one or more digits and "]".
StartText find_start_text(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find(kStartText, from); at != std::string_view::npos; at = text.find(kStartText, at + 1)) {
        const std::size_t digits = at + kStartText.size();
        std::size_t end = digits;
        while (end < text.size() && is_digit(text[end])) ++end;
        if (end > digits && end < text.size() && text[end] == ']') return {at, end, text.substr(digits, end - digits)};
    }
    return {};
}

void cache_patch_text(Runtime& rt, std::string_view text) {
    std::size_t search = 0;
    for (;;) {
        const StartText start = find_start_text(text, search);
        if (start.begin == std::string_view::npos) return;
        const std::size_t word = text.find(kEndWord, start.close);
        if (word == std::string_view::npos) {
            // A truncated patch file: the chunks before this one have been handed over already.
            rt.log_error({Value("CachePatchText, no end marker after the patch of id:"), Value(start.id)});
            return;
        }
        std::size_t marker = word;
        while (marker > start.close && text[marker - 1] == '-') --marker;
        std::string cleartext(kHead);
        cleartext += text.substr(start.begin, marker - start.begin);
        cleartext += tail_for_digits(start.id);
        search = word + kEndWord.size();
        rt.call("CachePatchCleartext", {Value(start.id), Value(cleartext)});
    }
}

// The patch file, <content>/data/ActivityCfgPatch.tbl; a development build reads the one under
// <content>/dev instead. Both carry the extension of module files but are not modules.
std::filesystem::path patch_file(const Runtime& rt, bool development) {
    std::filesystem::path file = rt.content_dir();
    if (development) file /= "dev";
    file /= "data";
    file /= "ActivityCfgPatch.tbl";
    return file;
}

bool read_whole_file(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

Values get_activity_cfg_ver(Runtime& rt, const Values& args) {
    const Value table = rt.global(kTable);
    const Value& id = arg(args, 0);
    if (table.is_table() && !id.is_nil()) {
        const Value row = table.table()->get(id);
        if (row.is_table()) {
            const Value ver = row.table()->get("Ver");
            if (!ver.is_nil()) return {ver};
        }
    }
    return {Value(1)};
}

Values get_patch_text_head(Runtime&, const Values&) { return {Value(kHead)}; }

Values get_patch_text_tail(Runtime& rt, const Values& args) {
    const Value& id = arg(args, 0);
    if (id.is_number()) return {Value(tail_for_number(id.number()))};
    if (id.is_text() && all_digits(id.text())) return {Value(tail_for_digits(id.text()))};
    rt.log_error({Value("GetPatchTextTail, unknown id:"), id});
    return {Value("")};
}

Values cache_patch_text_fn(Runtime& rt, const Values& args) {
    const Value& text = arg(args, 0);
    if (!text.is_text()) {
        rt.log_error({Value("CachePatchText, the patch text is not a text:"), text});
        return {};
    }
    cache_patch_text(rt, text.text());
    return {};
}

Values cache_patch_text_from_file(Runtime& rt, const Values&) {
    const Values debug = rt.call("IsDebug");
    const bool development = !debug.empty() && debug[0].truthy();
    const std::filesystem::path file = patch_file(rt, development);
    std::string text;
    if (!read_whole_file(file, text)) {
        rt.log_error({Value("CachePatchTextFromFile, cannot read the patch file:"), Value(file.string())});
        return {};
    }
    cache_patch_text(rt, text);
    return {};
}

Values do_all_patch(Runtime& rt, const Values&) {
    const Value patches = rt.global(kPatchTable);
    if (!patches.is_table()) return {};
    // The entries as they stand now; an update may change the table while it runs.
    std::vector<Value> entries;
    patches.table()->for_each([&entries](const Value&, const Value& v) { entries.push_back(v); });
    for (const Value& entry : entries) {
        if (!entry.is_table()) continue;
        const Value update = entry.table()->get("update");
        if (update.is_function()) rt.call_value(update, {}, "update");
    }
    return {};
}

constexpr FunctionRow kFunctions[] = {
    {"GetActivityCfgVer", get_activity_cfg_ver},
    {"GetPatchTextHead", get_patch_text_head},
    {"GetPatchTextTail", get_patch_text_tail},
    {"CachePatchText", cache_patch_text_fn},
    {"CachePatchTextFromFile", cache_patch_text_from_file},
    {"DoAllPatch", do_all_patch},
};

}  // namespace

void activity_cfg_ver(Runtime& rt) {
    // The data file has just assigned the rows; the operations are stored after them.
    register_members(rt, kTable, kFunctions);
}

}  // namespace gamelayer::native
