/*
 * Moves, sizes, spins and labels interface elements through small independent components. Most
 * look up their references in Start or Awake and then work per frame, either in Update or in a
 * routine that waits for the next frame. CanvasGroupTab and GUIAnimation keep a routine handle so
 * that a new run replaces the old one. The anchor, pivot and slider text helpers act only when
 * called.
 */
#include "game/shell/PanelWidgets.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/Singleton.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"

namespace game {

using namespace engine;

void CanvasGroupTab::Start() {
  panelGroup = GetComponent<CanvasGroup>();
  panelRect = GetComponent<RectTransform>();
  // The placed position must be read before the panel is moved away below; it is where Slide
  // brings the tab back to.
  shownPosition = transform()->position();
  const float h = static_cast<float>(Screen::height() / 50), w = static_cast<float>(Screen::width() / 50);
  switch (dir) {
    case TabDirection::Up:
      hiddenPosition = shownPosition + Vector3(0.f, h, 0.f);
      break;
    case TabDirection::Down:
      hiddenPosition = shownPosition - Vector3(0.f, h, 0.f);
      break;
    case TabDirection::Left:
      hiddenPosition = shownPosition - Vector3(w, 0.f, 0.f);
      break;
    case TabDirection::Right:
      hiddenPosition = shownPosition + Vector3(w, 0.f, 0.f);
      break;
  }
  // The tab starts hidden in every respect: shifted by a fiftieth of the screen, scaled to zero,
  // transparent and not catching touches.
  transform()->SetPosition(hiddenPosition);
  transform()->SetLocalScale(Vector3::zero);
  if (panelGroup) {
    panelGroup->SetAlpha(0.f);
    panelGroup->blocksRaycasts = false;
  }
}

// The wanted state is recorded even when the object is inactive, but a slide starts only on an
// active one. The previous slide is stopped first, or two would pull the panel in opposite
// directions.
void CanvasGroupTab::SetActive(bool value) {
  active = value;
  if (!gameObject()->activeSelf()) return;
  StopRoutine(routine);
  routine = StartRoutine(Slide(value));
}

Routine CanvasGroupTab::Slide(bool show) {
  if (panelGroup) panelGroup->blocksRaycasts = show;
  const float speed = 10.f;
  for (;;) {
    const float dt = Time::deltaTime();
    CanvasGroup* g = panelGroup.get();
    const float target = show ? 1.f : 0.f;
    if (g) g->SetAlpha(Mathf::Lerp(g->alpha(), target, speed * dt));
    const float k = show ? speed * dt : 5.f * dt;
    transform()->SetPosition(Vector3::Lerp(transform()->position(), show ? shownPosition : hiddenPosition, k));
    transform()->SetLocalScale(Vector3::Lerp(transform()->localScale(), show ? Vector3::one : Vector3::zero, k));
    if (!g) co_return;
    const float a = g->alpha();
    if (Mathf::Approximately(a, target)) {
      g->SetAlpha(target);
      co_return;
    }
    co_await NextFrame();
  }
}

Ref<CanvasSingleton> CanvasSingleton::Instance;

void CanvasSingleton::Start() {
  if (!KeepFirstInstance(Instance, this)) return;
}

// Both OnEnable and Start come here; stopping the earlier routine keeps two spins from adding up
// to double speed.
void GUIAnimation::Begin() {
  StopRoutine(routine);
  routine = StartRoutine(Spin());
}
void GUIAnimation::OnEnable() { Begin(); }
void GUIAnimation::Start() { Begin(); }

Routine GUIAnimation::Spin() {
  for (;;) {
    // Below normal time scale the unscaled time is used, so a pause does not stop the spin; above
    // it the spin speeds up with the game. At speed 90 a turn takes four seconds of that time.
    const float dt = Time::timeScale() < 1.f ? Time::unscaledDeltaTime() : Time::deltaTime();
    Vector3 e = transform()->localEulerAngles();
    if (anim == GUIAnimationKind::Rotate)
      e.z += speed * dt;
    else if (anim == GUIAnimationKind::RotateClockwise)
      e.z -= speed * dt;
    if (anim != GUIAnimationKind::None) transform()->SetLocalEulerAngles(e);
    co_await NextFrame();
  }
}

void ContentFitter::Start() { own_ = GetComponent<RectTransform>(); }

void ContentFitter::Update() {
  RectTransform* t = targetTransfrom.get();
  if (!own_ || !t) return;
  // The size is written only when it differs, which spares an unchanged element a write every
  // frame.
  if (own_->sizeDelta() != t->sizeDelta()) own_->SetSizeDelta(t->sizeDelta());
}

void Pin::Awake() { baseScale = transform()->lossyScale(); }

// Runs in LateUpdate so that targets moved in Update are already in place. The first active one of
// target and secondaryTarget wins; secondaryTarget2 is the last resort and is taken without an
// activity check. Without target nothing happens, even if the others are set.
void Pin::LateUpdate() {
  if (!target) return;
  Transform* chosen = nullptr;
  if (target->gameObject()->activeInHierarchy())
    chosen = target.get();
  else if (secondaryTarget && secondaryTarget->gameObject()->activeInHierarchy())
    chosen = secondaryTarget.get();
  else
    chosen = secondaryTarget2.get();
  if (chosen) transform()->SetPosition(chosen->position() + offset);
  Transform* parent = transform()->parent();
  // With no parent the local scale equals the world scale, so baseScale can be set directly;
  // reattaching with the world transform kept preserves it under a scaled parent.
  transform()->SetParent(nullptr, true);
  transform()->SetLocalScale(baseScale);
  transform()->SetParent(parent, true);
}

// The helper is placed before the element leaves, because the local position only has meaning
// under the old parent. The element then moves next to its former grandparent, one place after it.
// Without a grandparent it stays where it is.
void PinRect::Start() {
  Transform* parent = transform()->parent();
  GameObject* helper = GameObject::Create(name() + "_pin_helper");
  EnsureRect(helper);
  helper->transform()->SetParent(parent, false);
  helper->transform()->SetLocalPosition(transform()->localPosition());
  pinHelper = helper->transform();
  Transform* grand = parent ? parent->parent() : nullptr;
  if (!grand) return;
  const int after = grand->GetSiblingIndex() + 1;
  transform()->SetParent(grand->parent(), true);
  transform()->SetSiblingIndex(after);
}

void PinRect::Update() {
  Transform* h = pinHelper.get();
  if (!h) return;
  if (gameObject()->activeInHierarchy() != h->gameObject()->activeInHierarchy())
    gameObject()->SetActive(h->gameObject()->activeInHierarchy());
  // Offsets up to 0.1 units are ignored.
  if (Vector3::Distance(transform()->position(), h->position()) > 0.1f) transform()->SetPosition(h->position());
}

void FaceCamera::Start() { StartRoutine(FindCamera()); }

// The player, its look component and the camera may appear later than the label, so this polls
// each frame and ends once all three exist.
Routine FaceCamera::FindCamera() {
  for (;;) {
    if (PlayerController* p = PlayerController::Instance.get())
      if (PlayerLook* look = p->playerLook(); look && look->camera) {
        cameraTarget = look->camera.get();
        co_return;
      }
    co_await NextFrame();
  }
}

void FaceCamera::Update() {
  if (Transform* cam = cameraTarget.get()) transform()->LookAt(cam);
}

// Both tables are indexed by the order of AnchorPresets, so they must change together.
// HorStretchTop is 13 and gives minimum (0, 1) and maximum (1, 1), the full width of the top edge.
// Entry 9 only holds the place of BottomStretch. The offset is applied for every preset.
void RectAnchorPresets::SetAnchor(RectTransform* rect, AnchorPresets preset, float offsetX, float offsetY) {
  if (!rect) return;
  static const Vector2 kMin[17] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f},
                                   {0, 0},    {0.5f, 0}, {1, 0},    {0, 0},    {0, 0},       {1, 0},
                                   {0.5f, 0}, {0, 1},    {0, 0.5f}, {0, 0},    {0, 0}};
  static const Vector2 kMax[17] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f},
                                   {0, 0},    {0.5f, 0}, {1, 0},    {0, 0},    {0, 1},       {1, 1},
                                   {0.5f, 1}, {1, 1},    {1, 0.5f}, {1, 0},    {1, 1}};
  const int i = static_cast<int>(preset);
  // BottomStretch has no anchors of its own: it keeps the current ones.
  if (preset != AnchorPresets::BottomStretch && i >= 0 && i < 17) {
    rect->SetAnchorMin(kMin[i]);
    rect->SetAnchorMax(kMax[i]);
  }
  rect->SetAnchoredPosition({offsetX, offsetY});
}

// The table follows the order of PivotPresets: MiddleRight is 5 and gives (1, 0.5). Values outside
// the table leave the pivot unchanged.
void RectAnchorPresets::SetPivot(RectTransform* rect, PivotPresets preset) {
  if (!rect) return;
  static const Vector2 kPivot[9] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                    {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
  const int i = static_cast<int>(preset);
  if (i >= 0 && i < 9) rect->SetPivot(kPivot[i]);
}

// The first Text on the object becomes plain_ and the second rich_; with just one, rich_ stays
// empty and is looked for again on each call.
void TextExtension::SetText(Slider* slider) {
  if (!slider) return;
  if (!plain_ || !rich_) {
    auto texts = GetComponents<Text>();
    if (!plain_ && !texts.empty()) plain_ = texts[0];
    if (!rich_ && texts.size() > 1) rich_ = texts[1];
  }
  char buf[32];
  // to_chars writes the shortest text that reads back as the same value, such as 0.5, regardless
  // of locale. It adds no terminator, so the string is built from the end pointer.
  auto res = std::to_chars(buf, buf + sizeof buf, slider->value());
  const std::string text(buf, res.ptr);
  if (plain_) plain_->SetText(text);
  if (rich_) rich_->SetText(text);
}

}  // namespace game
