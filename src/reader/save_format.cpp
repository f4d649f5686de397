// The save format writer.
#include "reader/save_format.hpp"

#include <vector>

namespace gamelayer {

namespace {

void append_saved_text(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;  // a bare carriage return would end the string on reading
            default: out += c;
        }
    }
    out += '"';
}

// A number as module text that reads back as the same number; infinities are written as numbers too
// large to hold, since the number form's "inf" would read as a global name.
std::string saved_number(double n) {
    if (n > 1.7976931348623157e308) return "1e9999";
    if (n < -1.7976931348623157e308) return "-1e9999";
    return exact_number_text(n);
}

// Tables and functions have no module-text form as keys: an entry under such a key is left out.
bool writable_key(const Value& key) { return !key.is_table() && !key.is_function(); }

void write_body(std::string& out, std::string_view name, const Table& table, int depth, std::vector<const Table*>& open) {
    open.push_back(&table);
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent;
    out += name;
    out += " = {\n";
    for (const Value& key : table.sorted_keys()) {
        const Value value = table.get(key);
        // Functions and NaN have no module-text form.
        if (!writable_key(key) || value.is_function() || (value.is_number() && value.number() != value.number())) continue;
        const std::string written = saved_key(key);
        if (const Table* sub = value.table()) {
            bool inside = false;
            for (const Table* o : open) inside = inside || o == sub;
            if (!inside) write_body(out, written, *sub, depth + 1, open);
            continue;
        }
        out += indent;
        out += '\t';
        out += written;
        out += " = ";
        if (value.is_text())
            append_saved_text(out, value.text());
        else if (value.is_number())
            out += saved_number(value.number());
        else
            out += plain_text(value);
        out += ",\n";
    }
    out += indent;
    out += depth > 0 ? "},\n" : "}\n";
    open.pop_back();
}

}  // namespace

std::string saved_key(const Value& key) {
    if (key.is_number()) return "[" + saved_number(key.number()) + "]";
    if (key.is_text()) {
        std::string s = key.str();
        for (char& c : s)
            if (c == '.') c = '_';
        if (is_plain_name(s)) return s;
        std::string out = "[";
        append_saved_text(out, s);
        out += ']';
        return out;
    }
    return "[" + plain_text(key) + "]";
}

void write_table_head(std::string& out, std::string_view name) {
    out += name;
    out += " = init_table_safely(";
    out += name;
    out += ")\n";
}

void write_table_body(std::string& out, std::string_view name, const Table& table, int depth) {
    std::vector<const Table*> open;
    write_body(out, name, table, depth, open);
}

}  // namespace gamelayer
