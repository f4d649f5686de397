// The sprite-sheet lists of "script/plist_loader": for each group of screens, the sprite-sheet
// description files the host loads for it, in load order.
#include <initializer_list>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

struct SheetGroup {
    std::string_view group;
    std::initializer_list<std::string_view> files;
};

const SheetGroup kGroups[] = {
    {"common", {"ui/common/common.plist"}},
    {"welcome", {"ui/login/channel.plist"}},
    {"login", {"ui/login/login1.plist", "ui/login/login2.plist"}},
    {"loading", {"ui/login/loading.plist"}},
    {"main",
     {"ui/gameui/bgimg1.plist", "ui/gameui/bgimg2.plist", "ui/gameui/btnimg1.plist", "ui/gameui/btnimg2.plist",
      "ui/gameui/labelimg.plist", "ui/gameui/skill_icon.plist", "ui/gameui/wordimg.plist"}},
};

// The list of the group's files (a new table on every call, so the host cannot change the lists), or
// nothing after logging the failure for a group that does not exist. Nothing counts as "".
Value group_files(Runtime& rt, const Value& group) {
    const Value key = group.is_nil() ? Value("") : group;
    for (const SheetGroup& g : kGroups) {
        if (key != Value(g.group)) continue;
        TableRef list = Table::make(g.files.size());
        double i = 0;
        for (std::string_view file : g.files) list->set(Value(++i), Value(file));
        return Value(list);
    }
    rt.log_error({Value("get_plist_data failed, unknown key:"), key});
    return Value();
}

// get_plist_data(group): the group's list of files; no result for a group that does not exist.
Values get_plist_data(Runtime& rt, const Values& a) {
    Value files = group_files(rt, arg(a, 0));
    if (files.is_nil()) return {};
    return {files};
}

// get_plist_cnt(group): the number of the group's files, 0 for a group that does not exist.
Values get_plist_cnt(Runtime& rt, const Values& a) {
    const Value files = group_files(rt, arg(a, 0));
    return {Value(static_cast<double>(files.is_table() ? files.table()->length() : 0))};
}

// get_plist_file(group, index): the index-th file of the group, "" outside the list.
Values get_plist_file(Runtime& rt, const Values& a) {
    const Value file = field(group_files(rt, arg(a, 0)), arg(a, 1));
    return {file.truthy() ? file : Value("")};
}

constexpr FunctionRow kFunctions[] = {
    {"get_plist_data", get_plist_data},
    {"get_plist_cnt", get_plist_cnt},
    {"get_plist_file", get_plist_file},
};

}  // namespace

void plist_loader(Runtime& rt) { register_globals(rt, kFunctions); }

}  // namespace gamelayer::native
