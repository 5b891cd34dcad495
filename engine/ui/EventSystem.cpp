/*
 * Turns pointer, text and key input into calls on the handler interfaces of UI objects. ReadInput
 * polls the input system and calls the same public methods that a caller may use directly. A
 * pointer event finds its target with RaycastAll, updates the hover, then sends its own events.
 * What a press learns is kept per pointer id in pointers_, and the later move and release act on
 * it, so the calls for one id must come in the order they happened. Text and keys skip the raycast
 * and go to the selected object.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITree.h"

namespace engine {

EventSystem* EventSystem::Current() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<EventSystem>()) return s;
  // The UI reads its pointers from the input system; its place in the frame comes after it.
  InputSystem::Current();
  return e.AddSystem(std::make_unique<EventSystem>(), SystemOrder::EventSystem);
}

// Both levels are gathered in walking order and then reversed, so what is walked last comes out
// first. Three overlapping graphics of one canvas get depths 1, 2, 3 and are returned as 3, 2, 1.
std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& position) const {
  std::vector<RaycastResult> out;
  auto canvases = Canvas::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    auto* ray = c->GetComponent<GraphicRaycaster>();
    if (!ray || !ray->enabled()) continue;
    std::vector<RaycastResult> hits;
    int depth = 0;
    WalkGraphics(c, [&](Graphic& g, const UINodeState& s) {
      // Counted before the tests, so depth is the place among all walked graphics, not among the
      // hits.
      ++depth;
      if (!g.raycastTarget || !s.blocksRaycasts) return;
      if (s.clipped && !s.clip.Contains(position)) return;
      RectTransform* rt = g.rectTransform();
      if (!rt || !rt->ContainsScreenPoint(position)) return;
      hits.push_back({Ref<GameObject>(g.gameObject()), c->sortingOrder, depth});
    });
    for (auto h = hits.rbegin(); h != hits.rend(); ++h) out.push_back(*h);
  }
  return out;
}

// Makes the entry on first use. Map references survive inserts, so a handler that brings in
// another pointer id does not disturb the one being handled; only erasing this id ends the
// reference.
PointerEventData& EventSystem::Data(int pointerId) {
  auto& e = pointers_[pointerId];
  e.pointerId = pointerId;
  return e;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

int EventSystem::PressedPointerCount() const {
  int n = 0;
  for (auto& [id, e] : pointers_) n += e.pressed ? 1 : 0;
  return n;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // Selecting the same object again sends no events.
  if (selected_.get() == go) return;
  GameObject* old = selected_.get();
  // Stored before any handler runs, so OnDeselect already sees the new selection. It may select
  // something else in turn; the second check then skips OnSelect for an object that is no longer
  // selected.
  selected_ = go;
  ExecuteOn<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (selected_.get() == go) ExecuteOn<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::UpdateHover(PointerEventData& e, GameObject* hit) {
  GameObject* old = e.pointerEnter.get();
  if (old == hit) return;
  // The raw hit is stored, not its handler, so IsPointerOverGameObject is also true over elements
  // that handle no hover events.
  e.pointerEnter = hit;
  GameObject* oldH = FindHandler<IPointerExitHandler>(old);
  GameObject* newH = FindHandler<IPointerEnterHandler>(hit);
  // Moving between two objects that resolve to the same handler sends neither exit nor enter.
  if (oldH != newH) {
    ExecuteOn<IPointerExitHandler>(oldH, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    ExecuteOn<IPointerEnterHandler>(newH, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

void EventSystem::PointerDown(int pointerId, const Vector2& position, PointerButton button) {
  PointerEventData& e = Data(pointerId);
  if (e.pressed) PointerUp(pointerId, e.position);
  e.button = button;
  e.delta = position - e.position;
  e.position = position;
  e.pressPosition = position;
  e.used = false;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  // A finger has no moves before it lands, so its enter event comes from here.
  UpdateHover(e, hit);
  e.pressed = true;
  e.eligibleForClick = true;
  e.dragging = false;
  e.useDragThreshold = true;
  e.rawPointerPress = hit;

  GameObject* selectable = FindHandler<ISelectHandler>(hit);
  // A press on nothing selectable gives null here and so clears the selection.
  if (selectable != selected_.get()) SetSelectedGameObject(selectable);

  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  ExecuteOn<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // An element that handles only clicks still counts as the pressed one, which the click count
  // below compares.
  if (!press) press = click;
  const double now = Time::realtimeSinceStartup();
  // Each press restarts the interval, so mouse presses on one element at 1.0, 1.2 and 1.4 s count
  // 1, 2, 3 with the interval at 0.3, and one at 1.8 s counts 1 again. This relies on PointerUp
  // leaving pointerPress set.
  if (press && press == e.pointerPress.get() && now - e.clickTime < multiClickInterval)
    ++e.clickCount;
  else
    e.clickCount = 1;
  e.clickTime = now;
  e.pointerPress = press;
  e.pointerClick = click;
  e.pointerDrag = FindHandler<IDragHandler>(hit);
  // Runs after useDragThreshold was set, so the handler can turn it off for this press; the
  // threshold is then 0 and the next ProcessDrag starts the drag.
  ExecuteOn<IInitializePotentialDragHandler>(
      e.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessDrag(PointerEventData& e) {
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  const float threshold = e.useDragThreshold ? pixelDragThreshold : 0.f;
  // Compares squares to spare a root. With a threshold of 10, a move by (6, 8) gives 100 and
  // starts the drag; (6, 7) gives 85 and does not.
  if (!e.dragging && (e.position - e.pressPosition).sqrMagnitude() >= threshold * threshold) {
    e.dragging = true;
    ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // A press that turned into a drag is no click on a different element.
    if (e.pointerPress.get() != drag) {
      // The pressed element gets its release now, and clearing pointerPress keeps PointerUp from
      // sending a second one. When the pressed element is the dragged one, it stays eligible for a
      // click.
      ExecuteOn<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
    }
  }
  // Read again because OnBeginDrag receives the event data and may have cleared the drag. The
  // first OnDrag follows OnBeginDrag in the same call.
  if (e.dragging && e.pointerDrag) ExecuteOn<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
  PointerEventData& e = Data(pointerId);
  e.delta = position - e.position;
  e.position = position;
  auto hits = RaycastAll(position);
  UpdateHover(e, hits.empty() ? nullptr : hits.front().gameObject.get());
  if (e.pressed) ProcessDrag(e);
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
  PointerEventData& e = Data(pointerId);
  e.delta = position - e.position;
  e.position = position;
  if (!e.pressed) return;
  // A release away from the last position still counts as movement, so it can start or continue a
  // drag before the press ends.
  if (e.delta.sqrMagnitude() > 0.f) ProcessDrag(e);
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  // Cleared before the handlers, so PressedPointerCount no longer includes this pointer when they
  // ask.
  e.pressed = false;
  ExecuteOn<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* clickUnder = FindHandler<IPointerClickHandler>(hit);
  // A click needs the same handler under the release as under the press; leaving the element and
  // coming back is allowed.
  if (e.eligibleForClick && e.pointerClick && clickUnder == e.pointerClick.get())
    ExecuteOn<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (e.dragging) {
    // The drop comes before the end of the drag, while pointerDrag is still set, so the target can
    // read what was dropped on it.
    ExecuteOn<IDropHandler>(FindHandler<IDropHandler>(hit), [&](IDropHandler& h) { h.OnDrop(e); });
    ExecuteOn<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  e.dragging = false;
  e.pointerDrag = nullptr;
  e.pointerClick = nullptr;
  e.rawPointerPress = nullptr;
  e.eligibleForClick = false;
  if (pointerId >= 0) {
    // A lifted finger is gone: it leaves what it was over.
    UpdateHover(e, nullptr);
    // Ends the life of e, so nothing may touch it afterwards. Negative ids are the mouse buttons,
    // whose entries stay.
    pointers_.erase(pointerId);
  } else {
    UpdateHover(e, hit);
  }
}

void EventSystem::Scroll(const Vector2& position, const Vector2& delta, int pointerId) {
  PointerEventData& e = Data(pointerId);
  e.position = position;
  e.scrollDelta = delta;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  UpdateHover(e, hit);
  ExecuteOn<IScrollHandler>(FindHandler<IScrollHandler>(hit), [&](IScrollHandler& h) { h.OnScroll(e); });
  // The scroll amount holds only while the handlers run.
  e.scrollDelta = Vector2::zero;
}

void EventSystem::TextInput(const std::string& utf8) {
  ExecuteOn<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Key(UIKey key, bool shift) {
  ExecuteOn<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKey(key, shift); });
}

}  // namespace engine

namespace engine {

void EventSystem::ReadInput() {
  InputSystem* in = feedFromInput ? InputSystem::Find() : nullptr;
  if (!in) return;
  if (!in->simulateTouchWithMouse) {
    // A locked cursor is hidden at the middle of the screen: the pointer the player last saw
    // elsewhere must not press what now lies under it.
    const bool locked = in->cursorLock == CursorLockMode::Locked;
    const Vector2 m = locked ? Vector2(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f)
                             : Vector2(in->mousePosition().x, in->mousePosition().y);
    // A mouse at rest sends no move. Only id -1 is moved here; the right button's id -2 learns
    // positions at its press and release.
    if (m != lastMouse_) {
      lastMouse_ = m;
      PointerMove(-1, m);
    }
    if (in->GetKeyDown(KeyCode::Mouse0)) PointerDown(-1, m);
    if (in->GetKeyUp(KeyCode::Mouse0)) PointerUp(-1, m);
    if (in->GetKeyDown(KeyCode::Mouse1)) PointerDown(-2, m, PointerButton::Right);
    if (in->GetKeyUp(KeyCode::Mouse1)) PointerUp(-2, m);
    if (in->mouseScrollDelta() != Vector2::zero) Scroll(m, in->mouseScrollDelta());
  }
  for (const Touch& t : in->touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        PointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        PointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  // Checked after the pointers, so a press in this frame already decides who gets this frame's
  // typing.
  if (!selected_) return;
  std::string typed;
  // Drops control characters; editing keys go through the table below. The cast keeps UTF-8 bytes
  // above 127, which would be negative where char is signed and fail the test.
  for (char c : in->inputString())
    if (static_cast<unsigned char>(c) >= 32 && c != 127) typed += c;
  if (!typed.empty()) TextInput(typed);
  const bool shift = in->GetKey(KeyCode::LeftShift) || in->GetKey(KeyCode::RightShift);
  const struct {
    KeyCode key;
    UIKey ui;
  } keys[] = {
      {KeyCode::Backspace, UIKey::Backspace}, {KeyCode::Delete, UIKey::Delete},  {KeyCode::LeftArrow, UIKey::Left},
      {KeyCode::RightArrow, UIKey::Right},    {KeyCode::Home, UIKey::Home},      {KeyCode::End, UIKey::End},
      {KeyCode::UpArrow, UIKey::Up},          {KeyCode::DownArrow, UIKey::Down}, {KeyCode::Return, UIKey::Return},
      {KeyCode::Escape, UIKey::Escape},       {KeyCode::Tab, UIKey::Tab}};
  for (auto& k : keys)
    if (in->GetKeyDown(k.key)) Key(k.ui, shift);
}

}  // namespace engine
