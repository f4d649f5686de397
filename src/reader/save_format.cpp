// The save format writer.
#include "reader/save_format.hpp"

#include <unordered_map>
#include <vector>

namespace gamelayer {

namespace {


// A number as module text that reads back as the same number; infinities are written as numbers too
// large to hold, since the number form's "inf" would read as a global name.
std::string saved_number(double n) {
    if (n > 1.7976931348623157e308) return "1e9999";
    if (n < -1.7976931348623157e308) return "-1e9999";
    return exact_number_text(n);
}

// Tables and functions have no module-text form as keys: an entry under such a key is left out.
bool writable_key(const Value& key) { return !key.is_table() && !key.is_function(); }

struct Writer {
    std::string& out;
    std::size_t start;
    MergedKeys* merged;
    std::vector<const Table*> open;

    void check_size() const {
        if (out.size() - start > kMaxWrittenText)
            throw Error("the saved table would be longer than " + std::to_string(kMaxWrittenText) + " bytes");
    }

    // Records the text keys that are one key once written; only a table with a dotted key can have them.
    void note_merged(const Table& table) {
        if (!merged) return;
        bool dotted = false;
        table.for_each([&dotted](const Value& k, const Value&) {
            dotted = dotted || (k.is_text() && k.text().find('.') != std::string_view::npos);
        });
        if (!dotted) return;
        std::unordered_map<std::string, Value> first;
        for (const Value& key : table.sorted_keys()) {
            if (!key.is_text()) continue;
            const auto [it, fresh] = first.emplace(undotted(key).str(), key);
            if (!fresh) merged->pairs.emplace_back(it->second, key);
        }
    }

    // Tables are written as they are walked, on the machine stack: at most kMaxNesting deep.
    void body(std::string_view name, const Table& table, int depth) {
        if (depth >= kMaxNesting)
            throw Error("the table would be saved " + std::to_string(depth + 1) + " tables deep, deeper than the " +
                        std::to_string(kMaxNesting) + " that read back");
        open.push_back(&table);
        note_merged(table);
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
                if (!inside) {
                    body(written, *sub, depth + 1);
                } else {
                    out += indent;
                    out += "\t-- ";
                    out += written;
                    out += " is left out: it holds a table it is inside\n";
                }
                continue;
            }
            out += indent;
            out += '\t';
            out += written;
            out += " = ";
            if (value.is_text())
                append_quoted(out, value.text(), QuoteForm::Saved);
            else if (value.is_number())
                out += saved_number(value.number());
            else
                out += plain_text(value);
            out += ",\n";
            check_size();
        }
        out += indent;
        out += depth > 0 ? "},\n" : "}\n";
        check_size();
        open.pop_back();
    }
};

}  // namespace

std::string saved_key(const Value& key) {
    if (key.is_number()) return "[" + saved_number(key.number()) + "]";
    if (key.is_text()) {
        const std::string s = undotted(key).str();
        if (is_plain_name(s)) return s;
        std::string out = "[";
        append_quoted(out, s, QuoteForm::Saved);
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

void write_table_body(std::string& out, std::string_view name, const Table& table, int depth, MergedKeys* merged) {
    Writer w{out, out.size(), merged, {}};
    try {
        w.body(name, table, depth);
    } catch (...) {
        out.resize(w.start);
        throw;
    }
}

}  // namespace gamelayer
