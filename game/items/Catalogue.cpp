// Every JSON read of the item catalogue lives here, to keep the JSON library in one unit.
#include "game/items/Catalogue.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace game {

using nlohmann::json;

namespace {

// A kind as its stored integer, or its declared name for hand-written entries.
ItemKind ReadKind(const json& j) {
  // A missing kind means block. A value that is neither an integer nor a string, such as true or
  // 1.5, makes the string read throw, which FromJson catches.
  auto it = j.find("kind");
  if (it == j.end()) return ItemKind::block;
  ItemKind kind;
  if (it->is_number_integer()) {
    if (!ItemKindFromInt(it->get<int>(), kind)) throw std::runtime_error("kind out of range");
    return kind;
  }
  const std::string s = it->get<std::string>();
  if (!TryParseItemKind(s, kind)) throw std::runtime_error("unknown kind \"" + s + "\"");
  return kind;
}

// Turns one JSON object into an entry, using a default for each absent key. A key that is present
// with an incompatible type throws instead of falling back, and the throw makes FromJson refuse
// the whole catalogue.
CatalogueEntry ReadEntry(const json& j, CatalogueEntry::Section section) {
  CatalogueEntry e;
  e.section = section;
  // The flag counts only in the items list; a pack stays in that list and differs only by its
  // section.
  if (section == CatalogueEntry::Section::Item && j.value("pack", false)) e.section = CatalogueEntry::Section::Pack;
  e.id = j.value("id", "");
  // The id must be read first, as it is the default here: an entry with only the id "lamp" gets
  // the object name "lamp".
  e.object = j.value("object", e.id);
  e.name = j.value("name", "");
  e.description = j.value("description", "");
  e.kind = ReadKind(j);
  // Items and tools can leave the type out, since the default passes as Hat, but a wrong name is
  // refused in every section.
  const std::string type = j.value("type", "Hat");
  if (type == "Skin")
    e.customisationType = CustomisationType::Skin;
  else if (type != "Hat")
    throw std::runtime_error("unknown customisation type \"" + type + "\"");
  e.price = j.value("price", 0);
  if (e.price < 0) throw std::runtime_error("negative price for \"" + e.id + "\"");
  e.hidden = j.value("hidden", false);
  e.countable = j.value("countable", false);
  e.prefab = j.value("prefab", "");
  e.prefabPath = j.value("prefabPath", "");
  e.oldID = j.value("oldID", "");
  const std::string color = j.value("color", "");
  // An empty colour skips the parser and leaves the entry white.
  if (!color.empty() && !engine::ColorUtility::TryParseHtmlString(color, e.color))
    throw std::runtime_error("bad color \"" + color + "\" for \"" + e.id + "\"");
  e.iconFile = j.value("icon", "");
  e.toolIndex = j.value("toolIndex", 0);
  e.uiID = j.value("uiID", -1);
  e.hitFX = j.value("hitFX", -1);
  e.equipClip = j.value("equipClip", -1);
  e.useClip = j.value("useClip", -1);
  e.secondUseClip = j.value("secondUseClip", -1);
  return e;
}

}  // namespace

// All or nothing: one bad entry discards everything read so far and returns null. The reason goes
// to `error` when the caller passed one, with "bad item catalogue: " in front.
std::unique_ptr<Catalogue> Catalogue::FromJson(const std::string& text, std::string* error) {
  try {
    const json j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    auto c = std::make_unique<Catalogue>();
    // An absent list reads as empty, so a bare {} yields an empty catalogue, not an error.
    for (auto& e : j.value("customisation", json::array()))
      c->customisation.push_back(ReadEntry(e, CatalogueEntry::Section::Customisation));
    for (auto& e : j.value("items", json::array())) c->items.push_back(ReadEntry(e, CatalogueEntry::Section::Item));
    for (auto& e : j.value("tools", json::array())) c->tools.push_back(ReadEntry(e, CatalogueEntry::Section::Tool));
    // Lookups take the first match, so a repeated id would hide an entry for good.
    for (auto* list : {&c->customisation, &c->items, &c->tools}) {
      // The set is new for each list, so an item and a tool may share an id. Entries without an id
      // are not compared.
      std::set<std::string> inList;
      for (auto& e : *list)
        if (!e.id.empty() && !inList.insert(e.id).second) throw std::runtime_error("repeated id \"" + e.id + "\"");
    }
    // Searching backwards from position 0 makes this a prefix test: "toolbox" and "games1" pass,
    // while "mytool" and an empty id are refused.
    for (auto& t : c->tools)
      if (t.id.rfind("tool", 0) != 0 && t.id.rfind("games", 0) != 0)
        throw std::runtime_error("tool id \"" + t.id + "\" does not begin with \"tool\"");
    return c;
  } catch (const std::exception& e) {
    if (error) *error = std::string("bad item catalogue: ") + e.what();
    return nullptr;
  }
}

}  // namespace game
