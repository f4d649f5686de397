// The text lookup of "data/text": text.get and text.getbytable over the global text_info.
//
// The data file keeps `text` through init_table_safely and assigns `text_info` whole; this part
// places the two lookups in `text` on every run. Both read `text_info` by its global name at call
// time, so a reloaded text table takes effect with the next lookup.
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// An argument as it is inserted into a text: texts as they are, numbers in the number form,
// anything else by its plain name ("nil", "true", "table", ...).
std::string argument_text(const Value& v) {
    if (v.is_text()) return v.str();
    return plain_text(v);
}

// The longest text a lookup builds: placeholders filled with texts that hold placeholders can
// double a text with every lookup.
constexpr std::size_t kMaxResult = std::size_t{1} << 20;

// Replaces every occurrence of `needle` in `text` by `with`, left to right, without rescanning what
// was inserted. Returns false (and leaves `text` alone) when there is none. A result that would be
// longer than kMaxResult is not built: `too_long` is set and `text` left alone.
bool replace_all(std::string& text, std::string_view needle, std::string_view with, bool& too_long) {
    std::size_t pos = text.find(needle);
    if (pos == std::string::npos) return false;
    if (with.size() > needle.size()) {
        std::size_t count = 0;
        for (std::size_t p = pos; p != std::string::npos; p = text.find(needle, p + needle.size())) ++count;
        if (text.size() + count * (with.size() - needle.size()) > kMaxResult) {
            too_long = true;
            return false;
        }
    }
    std::string out;
    out.reserve(text.size() + with.size());
    std::size_t last = 0;
    while (pos != std::string::npos) {
        out.append(text, last, pos - last);
        out.append(with);
        last = pos + needle.size();
        pos = text.find(needle, last);
    }
    out.append(text, last, std::string::npos);
    text.swap(out);
    return true;
}

// The stored text of the key, or nothing (with the one error line) when the table has none.
Value stored_text(Runtime& rt, const Value& key) {
    static const Value info_name("text_info");  // pooled once: a layout table looks up thousands of texts
    const Value info = rt.globals().get(info_name);
    Value stored = info.is_table() ? info.table()->get(key) : Value();
    if (!stored.truthy()) {
        rt.log_error({Value("Can't find k:" + plain_text(key) + "   in table text!")});
        return Value();
    }
    return stored;
}

// Fills "{@0}" with argument 0, then "{@1}" with argument 1, and so on, each step on the result of
// the one before; `count` arguments are read through `at(i)`. Nothing (after one error line) when the
// result would be longer than kMaxResult.
template <class At>
Value fill(Runtime& rt, const Value& key, const Value& stored, std::size_t count, At at) {
    if (count == 0) return stored;
    if (!stored.is_text() && !stored.is_number()) return stored;
    std::string text = stored.is_text() ? stored.str() : number_text(stored.number());
    bool changed = false;
    std::string needle;
    for (std::size_t i = 0; i < count; ++i) {
        // Without "{@" left no later step can match: an argument is only inserted where one was.
        if (text.find("{@") == std::string::npos) break;
        needle.assign("{@");
        append_number(needle, static_cast<double>(i));
        needle.push_back('}');
        if (text.find(needle) == std::string::npos) continue;
        bool too_long = false;
        changed |= replace_all(text, needle, argument_text(at(i)), too_long);
        if (too_long) {
            rt.log_error({Value("Text too long for k:" + plain_text(key) + "   in table text! (more than " +
                                std::to_string(kMaxResult) + " bytes)")});
            return Value();
        }
    }
    if (!changed && stored.is_text()) return stored;
    return Value(text);
}

// text.get(key, arguments...)
Values text_get(Runtime& rt, const Values& args) {
    const Value& key = arg(args, 0);
    const Value stored = stored_text(rt, key);
    if (stored.is_nil()) return {key};
    const std::size_t count = args.empty() ? 0 : args.size() - 1;
    const Value filled = fill(rt, key, stored, count, [&args](std::size_t i) -> const Value& { return args[i + 1]; });
    return {filled.is_nil() ? key : filled};
}

// text.getbytable(key, list): the arguments are the list's elements, element 1 first. A list that is
// absent (or not a table) counts as empty.
Values text_getbytable(Runtime& rt, const Values& args) {
    const Value& key = arg(args, 0);
    const Value stored = stored_text(rt, key);
    if (stored.is_nil()) return {key};
    const Table* list = arg(args, 1).table();
    const std::size_t count = list ? list->length() : 0;
    Value element;
    const Value filled = fill(rt, key, stored, count, [list, &element](std::size_t i) -> const Value& {
        element = list->get(static_cast<double>(i + 1));
        return element;
    });
    return {filled.is_nil() ? key : filled};
}

constexpr FunctionRow kFunctions[] = {
    {"get", text_get},
    {"getbytable", text_getbytable},
};

}  // namespace

void text_module(Runtime& rt) {
    register_members(rt, "text", kFunctions);
}

}  // namespace gamelayer::native
