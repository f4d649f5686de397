// The default player settings ("script/init_data"): g_init_default_setting copies the defaults of
// gdgameinit_data (the data file, assigned whole on every run) into a character's settings record,
// store module "userData", sub-module "data_depend_pid", record = the character's pid.
#include <cmath>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// g_init_default_setting(pid): every default over the record of that pid; keys the defaults lack
// stay, and so do the records of other pids. Without a pid nothing is written.
Values g_init_default_setting(Runtime& rt, const Values& a) {
    const Value& pid = arg(a, 0);
    if (!pid.truthy() || (pid.is_number() && std::isnan(pid.number()))) {
        rt.log_error({Value("g_init_default_setting, invalid pid:"), pid});
        return {};
    }
    Value records = arg(rt.call("gdtolvik.get_data", {Value("userData"), Value("data_depend_pid")}), 0);
    if (!records.is_table()) records = Value(Table::make());
    // The record id as the store's readers find it (get_sub_data applies the dot rule to ids).
    const Value id = undotted(pid);
    Value record = records.table()->get(id);
    if (!record.is_table()) {
        record = Value(Table::make());
        records.table()->set(id, record);
    }
    const Value defaults = rt.global("gdgameinit_data");
    if (defaults.is_table())
        defaults.table()->for_each([&](const Value& k, const Value& v) { record.table()->set(k, v); });
    rt.call("gdtolvik.set_data", {Value("userData"), Value("data_depend_pid"), records});
    return {};
}

constexpr FunctionRow kFunctions[] = {{"g_init_default_setting", g_init_default_setting}};

}  // namespace

void init_data(Runtime& rt) { register_globals(rt, kFunctions); }

}  // namespace gamelayer::native
