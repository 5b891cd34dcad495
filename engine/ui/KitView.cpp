/*
 * Draws the on-screen controls of the current ControlsKit and turns the pointers on them into
 * presses, releases and axes queued under each control's name. Each frame KitView::Update first
 * matches the views to the kit's list through Sync, then lets active touchpads send their gathered
 * movement through Flush. Between frames the pointer handlers of KitControlView follow one owning
 * pointer, and Report queues axes only when they differ from the last ones. A lifted finger and a
 * disabled view both end in Cancel, which returns the control to rest.
 */
#include "engine/ui/KitView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine {

namespace {

const Color kIdle(0.1f, 0.12f, 0.16f, 0.45f);
const Color kPressed(0.25f, 0.5f, 0.95f, 0.7f);
// Pads keep the same hues at a much lower alpha, so the game stays visible through their area.
const Color kPadIdle(0.1f, 0.12f, 0.16f, 0.12f);
const Color kPadPressed(0.25f, 0.5f, 0.95f, 0.3f);
const Color kKnob(0.95f, 0.96f, 1.f, 0.85f);
// The knob's size and how far its centre may travel, as parts of the stick's smaller side.
constexpr float kKnobSize = 0.45f;
// At full tilt the knob's edge just meets the stick's rim: 0.5 - 0.225 = 0.275, so on a 200-pixel
// stick the centre travels 55 and the knob's own radius of 45 fills the rest.
constexpr float kKnobTravel = 0.5f - kKnobSize * 0.5f;

// Only while an input system runs: views are also let go while the engine tears down.
void QueueRelease(const std::string& name) {
  if (InputSystem::Find()) ControlsKit::QueueRelease(name);
}
void QueueAxes(const std::string& name, Vector2 axes) {
  if (InputSystem::Find()) ControlsKit::QueueAxes(name, axes);
}

// Made once: every control shares the two textures, so the kit draws in few batches.
std::shared_ptr<Sprite> Disc() {
  static std::shared_ptr<Sprite> disc = Sprite::Circle(128);
  return disc;
}
std::shared_ptr<Sprite> Pad() {
  static std::shared_ptr<Sprite> pad = Sprite::RoundedBox(16);
  return pad;
}

}  // namespace

Image* KitControlView::background() const { return background_.get(); }
Image* KitControlView::knob() const { return knob_.get(); }
Text* KitControlView::label() const { return label_.get(); }

// Must run once, right after the component is added and before Place. The name stored here is the
// key for ViewOf and for everything queued to the kit.
void KitControlView::Build(const KitControl& control) {
  controlName_ = control.name;
  type_ = control.type;
  auto* bg = gameObject()->AddComponent<Image>();
  background_ = bg;
  if (type_ == KitControlType::Touchpad) {
    bg->sprite = Pad();
    bg->type = ImageType::Sliced;
  } else {
    bg->sprite = Disc();
  }
  if (type_ == KitControlType::Joystick) {
    Image* k = UIFactory::CreateImage("Knob", transform(), kKnob, Vector2(10.f, 10.f), Disc());
    // The knob is kept out of hit tests, so a press on it reaches the background beneath.
    k->raycastTarget = false;
    knob_ = k;
  }
  if (type_ == KitControlType::Button) {
    Text* t = UIFactory::CreateText("Label", transform(), control.label.empty() ? control.name : control.label, 18,
                                    Vector2(10.f, 10.f), TextAnchor::MiddleCenter, Color(1.f, 1.f, 1.f, 0.95f));
    UIFactory::Stretch(t->GetComponent<RectTransform>());
    label_ = t;
  }
  UpdateLook();
}

// Runs for every control each frame, so it writes a transform only when the value differs. The
// area's origin is its lower left corner: 200 by 200 at (40, 60) is centred on (140, 160).
void KitControlView::Place(const KitControl& control) {
  auto* rt = GetComponent<RectTransform>();
  const Vector2 size(control.areaWidth, control.areaHeight);
  const Vector2 centre(control.areaX + size.x * 0.5f, control.areaY + size.y * 0.5f);
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->anchoredPosition() != centre) rt->SetAnchoredPosition(centre);
  const float side = std::min(size.x, size.y);
  if (Image* k = knob_.get()) {
    auto* krt = k->GetComponent<RectTransform>();
    const Vector2 ks(side * kKnobSize, side * kKnobSize);
    if (krt->sizeDelta() != ks) krt->SetSizeDelta(ks);
    // Derived from the last reported axes, so a stick resized while held keeps its tilt.
    const Vector2 at = reported_ * (side * kKnobTravel);
    if (krt->anchoredPosition() != at) krt->SetAnchoredPosition(at);
  }
  // 22% of the shorter side within limits: 100 pixels gives 22, while 300 would give 66 and is
  // held to 40.
  if (Text* t = label_.get()) t->fontSize = std::clamp(static_cast<int>(side * 0.22f), 10, 40);
}

void KitControlView::UpdateLook() {
  Image* bg = background_.get();
  if (!bg) return;
  const bool pad = type_ == KitControlType::Touchpad;
  bg->SetColor(pressed() ? (pad ? kPadPressed : kPressed) : (pad ? kPadIdle : kIdle));
}

// A stick held still queues nothing new; the kit keeps hearing only of changes.
void KitControlView::Report(const Vector2& axes) {
  if (axes == reported_) return;
  reported_ = axes;
  QueueAxes(controlName_, axes);
}

void KitControlView::MoveStick(const Vector2& screenPoint) {
  auto* rt = GetComponent<RectTransform>();
  const Vector2 size = rt->rect().size();
  const float radius = std::min(size.x, size.y) * 0.5f;
  // A rectangle with no size would make the division below meaningless.
  if (radius <= 0.f) return;
  // With a radius of 100, a finger at (60, 80) from the centre gives (0.6, 0.8). One at (150, 0)
  // gives 1.5 and is shortened to (1, 0), which keeps the direction when the finger slides
  // outside.
  Vector2 axes = rt->ScreenToLocal(screenPoint) / radius;
  if (axes.sqrMagnitude() > 1.f) axes = axes.normalized();
  Report(axes);
  if (Image* k = knob_.get())
    k->GetComponent<RectTransform>()->SetAnchoredPosition(axes * (std::min(size.x, size.y) * kKnobTravel));
}

void KitControlView::OnPointerDown(PointerEventData& e) {
  if (pressed()) return;
  pointer_ = e.pointerId;
  padDelta_ = Vector2::zero;
  ControlsKit::QueuePress(controlName_);
  // The stick tilts towards the touched point at once, without waiting for a drag.
  if (type_ == KitControlType::Joystick) MoveStick(e.position);
  UpdateLook();
}

void KitControlView::OnInitializePotentialDrag(PointerEventData& e) {
  // A stick follows the finger from its first pixel.
  if (e.pointerId == pointer_) e.useDragThreshold = false;
}

void KitControlView::OnDrag(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  if (type_ == KitControlType::Joystick)
    MoveStick(e.position);
  else if (type_ == KitControlType::Touchpad)
    padDelta_ += e.delta;
}

void KitControlView::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  Cancel();
}

// Does nothing when no pointer owns the control, so a lift followed by a disable releases once.
// The pointer is cleared before UpdateLook, which picks its colour from pressed(). Buttons never
// report axes, so only the other kinds are zeroed.
void KitControlView::Cancel() {
  if (!pressed()) return;
  pointer_ = kNoPointer;
  padDelta_ = Vector2::zero;
  QueueRelease(controlName_);
  if (type_ != KitControlType::Button) Report(Vector2::zero);
  if (Image* k = knob_.get()) k->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2::zero);
  UpdateLook();
}

// Twelve pixels gathered at a sensitivity of 0.1 report 1.2; the next frame without movement
// reports 0.
void KitControlView::Flush(float touchpadSensitivity) {
  if (type_ != KitControlType::Touchpad) return;
  // A pad reports movement, not position: a still finger reads zero.
  Report(padDelta_ * touchpadSensitivity);
  padDelta_ = Vector2::zero;
}

KitView* KitView::Create(int sortingOrder) {
  Canvas* c = UIFactory::CreateCanvas("ControlsKit", sortingOrder);
  // Kit areas are screen pixels.
  c->scaleMode = ScaleMode::ConstantPixelSize;
  c->constantScaleFactor = 1.f;
  c->UpdateRootRect();
  auto* view = c->gameObject()->AddComponent<KitView>();
  // Builds the views right away, so the caller can look them up before the first Update.
  view->Sync();
  return view;
}

bool KitView::PhoneLayout() {
  if (Platform::isMobile()) return true;
  const InputSystem* in = InputSystem::Find();
  return in && in->simulateTouchWithMouse;
}

KitControlView* KitView::ViewOf(std::string_view controlName) const {
  for (auto& v : views_)
    if (v && v->controlName() == controlName) return v.get();
  return nullptr;
}

std::vector<KitControlView*> KitView::views() const {
  std::vector<KitControlView*> out;
  for (auto& v : views_)
    if (v) out.push_back(v.get());
  return out;
}

// Stale views go before the second loop runs, so a control that changed kind is no longer found by
// name and gets a fresh view in the same call.
void KitView::Sync() {
  ControlsKit& kit = ControlsKit::Current();
  shown_ = PhoneLayout() && kit.visible();
  // Views of removed controls, or of controls that changed kind, go.
  std::erase_if(views_, [&](const Ref<KitControlView>& v) {
    if (!v) return true;
    const KitControl* c = kit.Find(v->controlName());
    if (c && c->type == v->type()) return false;
    // Deactivating first runs OnDisable, so a control removed while held still queues its release.
    v->gameObject()->SetActive(false);
    Object::Destroy(v->gameObject());
    return true;
  });
  for (const KitControl& c : kit.controls()) {
    KitControlView* view = ViewOf(c.name);
    if (!view) {
      RectTransform* rt = UIFactory::CreateElement(c.name, transform(), Vector2::zero);
      // Both anchors sit at the canvas's lower left corner, so Place can use the kit's pixel
      // coordinates as anchored positions.
      rt->SetAnchorMin(Vector2::zero);
      rt->SetAnchorMax(Vector2::zero);
      view = rt->gameObject()->AddComponent<KitControlView>();
      view->Build(c);
      views_.push_back(view);
    }
    view->Place(c);
    // A control without an area stays hidden, even if it is enabled.
    const bool active = shown_ && c.enabled && c.areaWidth > 0.f && c.areaHeight > 0.f;
    // Hiding a held control lets its finger go (OnDisable).
    if (view->gameObject()->activeSelf() != active) view->gameObject()->SetActive(active);
  }
}

void KitView::Update() {
  // Comes before the flush, so a pad hidden in this frame has already been cancelled and is
  // skipped below.
  Sync();
  for (auto& v : views_)
    if (v && v->isActiveAndEnabled()) v->Flush(touchpadSensitivity);
}

}  // namespace engine
