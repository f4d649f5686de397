// The console host: every service call the layer makes becomes one printed line.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gamelayer/host.hpp"

namespace gamelayer {

using LineSink = std::function<void(std::string_view line)>;

// The kinds of line the console host prints.
enum class LineKind : std::uint8_t { Info, Error, Note, Event, Send, Forbidden, Console, Patch, Debug, Setter };
inline constexpr std::size_t kLineKinds = 10;

// How many lines of each kind the console host made, and which kinds it counts without printing.
struct ConsoleTally {
    std::array<std::size_t, kLineKinds> lines{};
    std::bitset<kLineKinds> muted;

    std::size_t of(LineKind k) const { return lines[static_cast<std::size_t>(k)]; }
    void mute(LineKind k, bool on = true) { muted.set(static_cast<std::size_t>(k), on); }
    // Lines that report something besides loading: all but info lines, patches kept and IsDebug.
    std::size_t reports() const {
        return of(LineKind::Error) + of(LineKind::Note) + of(LineKind::Event) + of(LineKind::Send) +
               of(LineKind::Forbidden) + of(LineKind::Console) + of(LineKind::Setter);
    }
};

// Services that print to `out` (and count their lines in `tally`, when given):
//   info: A<TAB>B ...      error: A<TAB>B ...      note T: TEXT      forbidden      console: LINE
//   event NAME: source=V target=V value_1=V ... value_5=V   (the fields of the record present during the call)
//   send NAME: V5 V4 V3 V2 V1
//   patch ID: N bytes      IsDebug: false
//   NAME: A<TAB>B ...      (a setter the host provides, e.g. "minimap.setMapInfo: ...")
//   Items.getItemSID: ID   (the item lookup; the console host holds no items and answers nothing)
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
