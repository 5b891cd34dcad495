/*
 * Holds the pointer, selection and interactable flags of a pressable control next to a colour for
 * each SelectionState. Slider and Toggle build on it: where they override one of its hooks they
 * call the Selectable version first, then do their own work. They also test IsInteractable()
 * before acting on a press, drag or click.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

// By default the disabled colour has the same grey as the pressed one (0.78) and differs only in
// its alpha of 0.5.
struct ColorBlock {
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// An element the pointer can press: tints its target graphic by its state and honours the
// interactable flags of its own and its groups.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  TINKER_ABSTRACT_COMPONENT(Selectable)
 public:
  // The control's own flag alone, so it can be true while a canvas group above blocks input.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  bool tintColors = true;
  ColorBlock colors;
  // May sit on another object: UIFactory uses the handle for a slider and the box for a toggle,
  // but a button's own image.
  Ref<Graphic> targetGraphic;

  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void ApplyState();
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace engine
