// The pet's built-in skills of "script/pet_data_fun": their icons and display names, one at a time or
// all three fed to the host.
//
// The functions live in the module table pet_data_fun, where the host also places its setter
// addPetSkill; get_all_pet_skill reaches it through that table on every call.
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

struct PetSkill {
    int number;
    std::string_view res;   // icon path
    std::string_view name;  // display name
};

constexpr PetSkill kSkills[] = {
    {0, "data-a/ui/ui_pet/pet_pickup_skill.png", "Nhặt lấy"},
    {1, "data-a/ui/ui_pet/pet_bag_skill.png", "Túi đồ"},
    {2, "data-a/ui/ui_pet/pet_flag.png", "Bày hàng"},
};

// get_pet_skill(skill number, field name): the skill's "res" or "name"; "" for any other.
Values get_pet_skill(Runtime&, const Values& a) {
    const Value& field = arg(a, 1);
    for (const PetSkill& skill : kSkills) {
        if (arg(a, 0) != Value(skill.number)) continue;
        if (field == Value("res")) return {Value(skill.res)};
        if (field == Value("name")) return {Value(skill.name)};
        break;
    }
    return {Value("")};
}

// get_all_pet_skill(): addPetSkill(skill number, res, name) once for each skill.
Values get_all_pet_skill(Runtime& rt, const Values&) {
    for (const PetSkill& skill : kSkills)
        rt.call("pet_data_fun.addPetSkill", {Value(skill.number), Value(skill.res), Value(skill.name)});
    return {};
}

constexpr FunctionRow kFunctions[] = {
    {"get_pet_skill", get_pet_skill},
    {"get_all_pet_skill", get_all_pet_skill},
};

}  // namespace

void pet_data_fun(Runtime& rt) { register_members(rt, "pet_data_fun", kFunctions); }

}  // namespace gamelayer::native
