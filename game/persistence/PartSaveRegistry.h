#pragma once

#include <functional>

#include "game/items/ItemKind.h"
#include "game/persistence/SaveRecords.h"

namespace game {

class MultiBlock;

// What each kind of part adds to its MultiblockSave, and how it takes it back. A part's own
// subsystem registers its kind once (from its content registration); a kind without an entry is
// saved with the common fields and its wire end only.
//
// Kinds and the record each fills: DriverSeat "DriverSeat"; Engine "Engine"; JetEngine "thruster";
// Switch "Switch"; Button "PushButton"; Sensor "Sensor"; Controller "controller" (the program
// through BuildSequencerTable); Weapon "Cannon", and "plasmaGun" for a plasma gun; suspension
// "suspension"; logicgate "logicGate"; flashlight "flashlight"; hoverengine "hoverEngine"; timer
// "timer"; timerController "timerController"; tv "tv"; camera "camera" only while the part's camera
// exists; textSign "textSign", clearing "Connection" while the sign is in simple mode; mechanism
// "mechanism".
class PartSaveRegistry {
 public:
  // Runs after the common fields and the wire end are in the record.
  using Gather = std::function<void(MultiBlock& part, MultiblockSave& record)>;
  // Restores the part's own state from its record (the world and blueprint loads).
  using Restore = std::function<void(MultiBlock& part, const MultiblockSave& record)>;

  static void Register(ItemKind kind, Gather gather, Restore restore = {});
  static void Unregister(ItemKind kind);
  static bool IsRegistered(ItemKind kind);

  static void GatherPart(MultiBlock& part, MultiblockSave& record);
  // False when the kind has nothing to restore.
  static bool RestorePart(MultiBlock& part, const MultiblockSave& record);

  // Kinds that always carry a wire end: a part of one without its end is saved without it, with
  // a warning.
  static bool AlwaysWired(ItemKind kind);
};

}  // namespace game
