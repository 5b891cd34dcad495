#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/input/ControlsKit.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Not included: the UI text header clashes with the 3D label's in files that use both.
class Image;
class Text;

// One control of the on-screen kit: draws it and turns the pointer that pressed it into kit
// reports. The first pointer down owns the control until it lifts, wherever it slides; other
// pointers on the same control are ignored meanwhile.
class KitControlView final : public Behaviour,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IInitializePotentialDragHandler,
                             public IDragHandler {
  TINKER_COMPONENT(KitControlView)
 public:
  static constexpr int kNoPointer = -1000;

  const std::string& controlName() const { return controlName_; }
  KitControlType type() const { return type_; }
  int pointerId() const { return pointer_; }
  bool pressed() const { return pointer_ != kNoPointer; }
  // The axes last reported to the kit.
  Vector2 reportedAxes() const { return reported_; }
  Image* background() const;
  // The joystick's movable knob; null for other controls.
  Image* knob() const;
  Text* label() const;

  // Lets go of the owning pointer as if it had lifted (the control was hidden).
  void Cancel();
  // Once a frame: a touchpad reports the movement gathered since the last call.
  void Flush(float touchpadSensitivity);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnDisable() override { Cancel(); }

 private:
  friend class KitView;
  void Build(const KitControl& control);
  void Place(const KitControl& control);
  void MoveStick(const Vector2& screenPoint);
  void Report(const Vector2& axes);
  void UpdateLook();

  std::string controlName_;
  KitControlType type_ = KitControlType::Button;
  int pointer_ = kNoPointer;
  Vector2 padDelta_;
  Vector2 reported_;
  Ref<Image> background_;
  Ref<Image> knob_;
  Ref<Text> label_;
};

// The on-screen kit over the game: one view per control of ControlsKit::Current(), placed on the
// control's screen area and kept in step with the kit's list, areas and enable flags. Shown only
// in the phone layout and while the kit is not hidden.
class KitView final : public Behaviour {
  TINKER_COMPONENT(KitView)
 public:
  // A screen-pixel canvas holding a kit view. Below the default order so other UI wins the touch.
  static KitView* Create(int sortingOrder = -1);

  // Axis units per screen pixel a touchpad finger moves in a frame (as the mouse axes).
  float touchpadSensitivity = 0.1f;

  // The phone layout: the platform says phone, or the mouse stands in for a finger.
  static bool PhoneLayout();
  bool shown() const { return shown_; }
  // Matches the views to the kit now; the frame does this in Update.
  void Sync();
  KitControlView* ViewOf(std::string_view controlName) const;
  std::vector<KitControlView*> views() const;

  void Update() override;

 private:
  std::vector<Ref<KitControlView>> views_;
  bool shown_ = false;
};

}  // namespace engine
