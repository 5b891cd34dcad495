/*
 * Loads the loading-screen hints from a JSON resource and shows a random one whenever the
 * component is enabled. The last index is kept through ShellLinks, so the next draw can avoid it.
 */
#include "game/shell/Hints.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

std::vector<Hint> Hints::LoadDefault() {
  std::vector<Hint> out;
  const std::string path = "ui/hints";
  try {
    auto text = Resources::LoadText(path);
    if (!text) throw std::runtime_error("cannot read the resource");
    const auto doc = nlohmann::json::parse(*text);
    // A missing "key" ends the loop but keeps the hints already read; a missing "text" just stays
    // empty.
    for (const auto& h : doc.at("hints"))
      out.push_back({h.at("key").get<std::string>(), h.value("text", std::string()), nullptr});
  } catch (const std::exception& e) {
    Debug::LogError(Str("[Hints]: ", path, ": ", e.what()));
  }
  return out;
}

void Hints::OnEnable() { ShowHint(); }

void Hints::ShowHint() {
  if (hints.empty()) return;
  const int n = static_cast<int>(hints.size());
  const int last = ShellLinks::GetInt("LastHint", -1);
  int index = Random::Range(0, n);
  // A single hint is exempt, as redrawing index 0 against a stored 0 would never end.
  if (n > 1)
    while (index == last) index = Random::Range(0, n);
  shownIndex = index;
  ShellLinks::SetInt("LastHint", index);
  const Hint& h = hints[index];
  if (label) {
    const std::string localized = ShellLinks::Localize(h.key);
    // A key returned unchanged counts as untranslated.
    label->SetText(localized == h.key && !h.text.empty() ? h.text : localized);
  }
  if (image) {
    image->sprite = h.icon;
    image->gameObject()->SetActive(h.icon != nullptr);
  }
}

}  // namespace game
