// The console host: every service call the layer makes becomes one printed line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gamelayer/host.hpp"

namespace gamelayer {

using LineSink = std::function<void(std::string_view line)>;

// How many lines of each kind the console host printed.
struct ConsoleTally {
    std::size_t info = 0;
    std::size_t error = 0;
    std::size_t note = 0;
    std::size_t event = 0;
    std::size_t send = 0;
    std::size_t forbidden = 0;
    std::size_t console = 0;
    std::size_t patch = 0;   // activity-configuration patches kept
    std::size_t debug = 0;   // IsDebug questions
    std::size_t setter = 0;  // calls of the host's setters (table walkers, mini-map, pet skills)
    // Lines that report something going on besides loading: everything but info, patches, IsDebug.
    std::size_t reports() const { return error + note + event + send + forbidden + console + setter; }
};

// Services that print to `out` (and count their lines in `tally`, when given):
//   info: A<TAB>B ...      error: A<TAB>B ...      note T: TEXT      forbidden      console: LINE
//   event NAME: source=V target=V value_1=V ... value_5=V   (the fields of the record present during the call)
//   send NAME: V5 V4 V3 V2 V1
//   patch ID: N bytes      IsDebug: false
//   NAME: A<TAB>B ...      (a setter the host provides, e.g. "minimap.setMapInfo: ...")
HostServices console_host(Runtime& rt, LineSink out, ConsoleTally* tally = nullptr);

// The host's operation numbers in its table Opcode that the notes compare gain reasons with.
inline constexpr int kOpLoot = 10;
inline constexpr int kOpPetPickUp = 11;

// The host's tables that the layer reads and does not fill, each provided unless already a table:
// the property table ItemProp, which the layer only guards, and Opcode with Op_Loot and Op_pet_pick_up.
void provide_host_tables(Runtime& rt);

// The event record fields of an event name, as the host reads them from the store during a dispatch:
// "source=V target=V value_1=V ..." for the fields present.
std::string describe_event_record(Runtime& rt, const Value& name);

}  // namespace gamelayer
