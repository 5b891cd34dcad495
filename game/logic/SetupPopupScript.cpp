/*
 * Holds what the setup windows share: opening and closing through the Fade on the same object, the
 * caption, and reports to the tutorial. A derived window stores its own target and then calls this
 * Open, which takes a null part and leaves the caption alone.
 */
#include "game/logic/SetupPopupScript.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/Item.h"
#include "game/items/ProductsManager.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"

namespace game {

namespace {
// The catalogue's name of the part; a part placed without an entry shows its kind.
std::string PartName(MultiBlock& part) {
  if (ProductsManager* products = ProductsManager::instance.get())
    if (Item* item = products->GetItem(part.indificator())) return item->displayName();
  return std::string(ItemKindName(part.ItemType));
}
}  // namespace

Fade* SetupPopupScript::fade() {
  // Found at first use and then kept. A failed search is repeated at the next call, and callers
  // must expect null.
  if (!_fade) _fade = GetComponent<Fade>();
  return _fade.get();
}

void SetupPopupScript::Open(MultiBlock* part) {
  if (ShellLinks::IsntMobile()) engine::Cursor::SetLockState(engine::CursorLockMode::None);
  targetMultiBlock = part;
  if (caption && part) caption->SetText(PartName(*part));
  ShellLinks::TutorialAction("OpenSetupPopup");
  // The second report has the object's name joined on without a blank: an object named Lamp gives
  // OpenSetupPopupLamp.
  ShellLinks::TutorialAction("OpenSetupPopup" + gameObject()->name());
  if (Fade* f = fade()) f->Open();
}

void SetupPopupScript::Close() {
  if (Fade* f = fade()) f->Close();
}

void SetupPopupScript::TutorialAction() {
  ShellLinks::TutorialAction("CloseSetupPopup");
  ShellLinks::TutorialAction("CloseSetupPopup" + gameObject()->name());
}

void SetupPopupScript::OnValueChanged() { ShellLinks::TutorialAction("Configure"); }

std::string SetupPopupScript::FormatNumber(float value) {
  // Infinity and NaN are shown as 0. Other values get at most seven significant digits and no
  // trailing zeros: 5.0 gives 5, and 0.1f gives 0.1.
  if (!std::isfinite(value)) return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
  return buffer;
}

}  // namespace game
