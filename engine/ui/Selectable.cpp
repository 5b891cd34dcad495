/*
 * Shows an element's interaction state by tinting its target graphic. Pointer and selection
 * handlers only flip a flag and call ApplyState, which works the state out afresh from the flags
 * and interactability, then writes the matching colour.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UITree.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  ApplyState();
}

// Both the element's own flag and the state found for its object must allow interaction.
bool Selectable::IsInteractable() const { return interactable_ && StateOf(gameObject()).interactable; }

// The order of the tests is the priority: an element both selected and hovered reads as Selected,
// and a disabled one never as Pressed.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g || !tintColors) return;
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  g->tint = c * colors.colorMultiplier;
}

void Selectable::OnEnable() { ApplyState(); }
void Selectable::OnDisable() {
  // Cleared so that the element doesn't come back pressed or highlighted when enabled again; the
  // selection flag is kept.
  pointerDown_ = pointerInside_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = Color::white;
}
// Groups may change interactability without telling us.
void Selectable::LateUpdate() { ApplyState(); }

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  ApplyState();
}
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  ApplyState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState();
}
// Leaves `pointerDown_` alone, so an element dragged off while held stays Pressed until the
// pointer is released.
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState();
}
void Selectable::OnSelect() {
  hasSelection_ = true;
  ApplyState();
}
void Selectable::OnDeselect() {
  hasSelection_ = false;
  ApplyState();
}

}  // namespace engine
