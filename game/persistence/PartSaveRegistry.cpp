/*
 * Keeps a pair of save and restore callbacks per item kind in a fixed table indexed by the kind's
 * number. Register fills a slot; GatherPart and RestorePart later pick theirs by the record's
 * ItemType, without asking the part. A kind outside the table is ignored or answered with false.
 */
#include "game/persistence/PartSaveRegistry.h"

#include <array>

namespace game {

namespace {

struct Entry {
  PartSaveRegistry::Gather gather;
  PartSaveRegistry::Restore restore;
};

// Main thread only, like every save builder.
std::array<Entry, kItemKindCount>& Entries() {
  // Built on the first call, so a registration during static initialisation still finds a
  // constructed table.
  static std::array<Entry, kItemKindCount> entries;
  return entries;
}

bool Valid(ItemKind kind) { return int(kind) >= 0 && int(kind) < kItemKindCount; }

}  // namespace

void PartSaveRegistry::Register(ItemKind kind, Gather gather, Restore restore) {
  // Registering a kind again replaces both callbacks; leaving out restore clears the earlier one.
  if (Valid(kind)) Entries()[size_t(kind)] = {std::move(gather), std::move(restore)};
}

void PartSaveRegistry::Unregister(ItemKind kind) {
  if (Valid(kind)) Entries()[size_t(kind)] = {};
}

bool PartSaveRegistry::IsRegistered(ItemKind kind) { return Valid(kind) && Entries()[size_t(kind)].gather; }

void PartSaveRegistry::GatherPart(MultiBlock& part, MultiblockSave& record) {
  if (!Valid(record.ItemType)) return;
  // An empty slot leaves the record as it came.
  if (auto& g = Entries()[size_t(record.ItemType)].gather) g(part, record);
}

bool PartSaveRegistry::RestorePart(MultiBlock& part, const MultiblockSave& record) {
  if (!Valid(record.ItemType)) return false;
  auto& r = Entries()[size_t(record.ItemType)].restore;
  if (!r) return false;
  r(part, record);
  // True means the callback ran; it reports no result of its own.
  return true;
}

bool PartSaveRegistry::AlwaysWired(ItemKind kind) {
  switch (kind) {
    case ItemKind::DriverSeat:
    case ItemKind::Engine:
    case ItemKind::JetEngine:
    case ItemKind::Switch:
    case ItemKind::Button:
    case ItemKind::Sensor:
    case ItemKind::Controller:
    case ItemKind::Weapon:
    case ItemKind::suspension:
    case ItemKind::logicgate:
    case ItemKind::flashlight:
    case ItemKind::hoverengine:
    case ItemKind::timer:
    case ItemKind::timerController:
    case ItemKind::tv:
    case ItemKind::camera:
    case ItemKind::mechanism:
      return true;
    // A new kind, like textSign, answers false until listed above.
    default:
      return false;
  }
}

}  // namespace game
