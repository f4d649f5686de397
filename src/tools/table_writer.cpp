// The table writers: key order, table-constructor text and argument lists.
#include "tools/table_writer.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/messages.hpp"

namespace gamelayer::tools {

namespace {

constexpr double kIdWeight = -999;
constexpr double kNameWeight = -998;

void add_default_weights(Table* weights) {
    if (!weights) return;
    if (!weights->has(Value("id"))) weights->set(Value("id"), Value(kIdWeight));
    if (!weights->has(Value("name"))) weights->set(Value("name"), Value(kNameWeight));
}

// Numbers, then texts, then booleans; keys of other kinds are never written and go last.
int kind_rank(const Value& key) {
    switch (key.type()) {
        case Type::Number: return 0;
        case Type::Text: return 1;
        case Type::Boolean: return 2;
        default: return 3;
    }
}

bool goes_before(const Value& a, double wa, const Value& b, double wb) {
    if (wa != wb) return wa < wb;
    const int ra = kind_rank(a);
    const int rb = kind_rank(b);
    if (ra != rb) return ra < rb;
    switch (a.type()) {
        case Type::Number: return a.number() < b.number();
        case Type::Text: return a.text() < b.text();
        case Type::Boolean: return !a.boolean() && b.boolean();
        default: return a.bits() < b.bits();
    }
}

struct Entry {
    Value key;
    Value value;
    double weight;
};

// The entries that can be written, in key order. Functions and NaN have no written form; neither have
// table and function keys.
std::vector<Entry> ordered_entries(const Table& table, Table* weights) {
    add_default_weights(weights);
    std::vector<Entry> entries;
    table.for_each([&](const Value& key, const Value& value) {
        if (key.is_table() || key.is_function() || value.is_function()) return;
        if (value.is_number() && value.number() != value.number()) return;
        entries.push_back({key, value, key_weight(key, weights)});
    });
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return goes_before(a.key, a.weight, b.key, b.weight); });
    return entries;
}

// Where a written text goes: a module text (read back by the module-text reader) or the source of
// another program.
enum class TextTarget { Module, Source };

// A text as one string literal. Both targets escape the backslash, the double quote, the line feed and
// the carriage return (a bare one would end the string on reading), as the save format does; the source
// form also escapes TAB and writes every other control character as an octal escape, so that no line
// break can stand inside the literal.
void append_escaped(std::string& out, std::string_view s, TextTarget target) {
    if (target != TextTarget::Source) {
        append_quoted(out, s, QuoteForm::Saved);
        return;
    }
    // A string literal of the generated source: every control byte escaped.
    out += '"';
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(u));
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// A text value: the caller's own literal (two or more characters that already begin and end with a
// double quote) unchanged, any other text escaped for its target.
void append_text_value(std::string& out, std::string_view s, TextTarget target) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        out += s;
    else
        append_escaped(out, s, target);
}

void append_module_number(std::string& out, double n) {
    // The number form writes infinities as "inf", which would read back as a global name.
    if (n > 1.7976931348623157e308)
        out += "1e9999";
    else if (n < -1.7976931348623157e308)
        out += "-1e9999";
    else
        append_number(out, n);
}

void append_key(std::string& out, const Value& key) {
    if (key.is_text()) {
        if (is_plain_name(key.text())) {
            out += key.text();
        } else {
            out += '[';
            append_escaped(out, key.text(), TextTarget::Module);
            out += ']';
        }
        return;
    }
    out += '[';
    if (key.is_number())
        append_module_number(out, key.number());
    else
        out += plain_text(key);
    out += ']';
}

void write_table(std::string& out, const Table& table, const std::string& indent, bool comma, Table* weights,
                 std::vector<const Table*>& open) {
    open.push_back(&table);
    const std::vector<Entry> entries = ordered_entries(table, weights);
    bool has_table = false;
    for (const Entry& e : entries) has_table = has_table || e.value.is_table();
    const bool compact = entries.size() < 12 && !has_table;
    const std::string separator = compact ? "" : "\n";
    const std::string prefix = compact ? "" : indent + '\t';

    out += '{';
    out += separator;
    for (const Entry& e : entries) {
        if (const Table* sub = e.value.table()) {
            // A table met again inside itself has no finite text: it is left out.
            if (std::find(open.begin(), open.end(), sub) != open.end()) continue;
            out += prefix;
            append_key(out, e.key);
            out += "= ";
            write_table(out, *sub, prefix + '\t', true, nullptr, open);
            continue;
        }
        out += prefix;
        append_key(out, e.key);
        out += '=';
        if (e.value.is_text()) {
            append_text_value(out, e.value.text(), TextTarget::Module);
        } else if (e.value.is_number()) {
            append_module_number(out, e.value.number());
        } else {
            out += plain_text(e.value);
        }
        out += ',';
        out += separator;
    }
    if (!compact) out += indent;
    out += comma ? "},\n" : "}\n";
    open.pop_back();
}

void put(std::ostream& file, const std::string& text) {
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

double key_weight(const Value& key, Table* weights) {
    if (key.is_number()) return key.number();
    if (weights) {
        add_default_weights(weights);
        const Value w = weights->get(key);
        // A weight that is not a number (or is NaN) counts as no weight.
        return w.is_number() && w.number() == w.number() ? w.number() : 0;
    }
    if (key.is_text()) {
        if (key.text() == "id") return kIdWeight;
        if (key.text() == "name") return kNameWeight;
    }
    return 0;
}

bool compare_func(const Value& a, const Value& b, Table* weights) {
    return goes_before(a, key_weight(a, weights), b, key_weight(b, weights));
}

void output_table(const Value& table, std::ostream& file, std::string_view indent, bool comma, Table* weights,
                  std::ostream& console) {
    const Table* t = table.table();
    if (!t) {
        message(console, {"Invalid table to output!"});
        return;
    }
    std::string out;
    std::vector<const Table*> open;
    write_table(out, *t, std::string(indent), comma, weights, open);
    put(file, out);
}

void output_java_table(const Value& table, std::ostream& file, const Value& terminator, std::string_view indent,
                       Table* weights, std::ostream& console) {
    const Table* t = table.table();
    if (!t) {
        message(console, {"Invalid table to output!"});
        return;
    }
    std::string out;
    bool first = true;
    for (const Entry& e : ordered_entries(*t, weights)) {
        if (e.value.is_table()) continue;
        if (!first) out += ", ";
        first = false;
        if (e.value.is_text()) {
            append_text_value(out, e.value.text(), TextTarget::Source);
        } else {
            out += plain_text(e.value);
        }
    }
    out += indent;
    if (terminator.is_nil()) {
        out += ");\n";
    } else if (terminator.is_number()) {
        const double c = terminator.number();
        if (c == 0)
            out += ", ";
        else if (c == 1)
            out += "), ";
        else if (c == 2)
            out += "));\n";
    }
    put(file, out);
}

}  // namespace gamelayer::tools
