#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/items/Customisation.h"
#include "game/items/ItemKind.h"

namespace game {

// One entry of the item catalogue file, before it becomes an object.
struct CatalogueEntry {
  enum class Section { Customisation, Item, Pack, Tool };
  Section section = Section::Item;
  std::string id;
  std::string object;  // the object's name (its text form); the id when not given
  std::string name;
  std::string description;
  ItemKind kind = ItemKind::block;
  CustomisationType customisationType = CustomisationType::Hat;
  int32_t price = 0;
  bool hidden = false;
  bool countable = false;
  std::string prefab;
  std::string prefabPath;
  std::string oldID;
  engine::Color color = engine::Color::white;
  std::string iconFile;  // a picture under assets, instead of the generated icon
  int toolIndex = 0;
  int32_t uiID = -1, hitFX = -1, equipClip = -1, useClip = -1, secondUseClip = -1;
};

// The catalogue's entries in file order, three lists as the catalogue keeps them.
struct Catalogue {
  std::vector<CatalogueEntry> customisation;
  std::vector<CatalogueEntry> items;  // placeable items and packs
  std::vector<CatalogueEntry> tools;

  // Null and an error text when the file is not a catalogue.
  static std::unique_ptr<Catalogue> FromJson(const std::string& text, std::string* error);
};

}  // namespace game
