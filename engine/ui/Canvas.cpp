#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Canvas::Awake() {
  EnsureRect(gameObject());
  UIRenderer::current();
  EventSystem::current();
  if (isRootCanvas()) UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    for (Transform* p = transform()->parent(); p; p = p->parent())
      if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->scaleFactor();
  }
  if (renderMode == RenderMode::WorldSpace) return 1.f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
  const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  return std::pow(2.f, lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

void Canvas::UpdateRootRect() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = EnsureRect(gameObject());
  const float s = scaleFactor();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  transform()->SetLocalRotation(Quaternion::identity);
  if (transform()->localScale() != Vector3(s, s, s)) transform()->SetLocalScale(Vector3(s, s, s));
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  if (rt->sizeDelta() != Vector2(w / s, h / s)) rt->SetSizeDelta({w / s, h / s});
  rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
void SyncTree(Transform* t) {
  if (auto* rt = t->GetComponent<RectTransform>()) rt->Sync();
  for (Transform* c : t->children())
    if (c->gameObject()->activeSelf()) SyncTree(c);
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) {
    c->UpdateRootRect();
    LayoutRebuilder::Rebuild(c->GetComponent<RectTransform>());
    SyncTree(c->transform());
  }
}

namespace {
void ApplyNode(GameObject* go, UINodeState& s) {
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (g->ignoreParentGroups) {
      s.alpha = g->alpha();
      s.blocksRaycasts = g->blocksRaycasts;
      s.interactable = g->interactable;
    } else {
      s.alpha *= g->alpha();
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      s.interactable = s.interactable && g->interactable;
    }
  }
}

bool Clips(GameObject* go, bool& showGraphic) {
  showGraphic = true;
  if (auto* m = go->GetComponent<Mask>(); m && m->enabled()) {
    showGraphic = m->showMaskGraphic;
    return true;
  }
  if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) return true;
  return false;
}

void AddClip(GameObject* go, UINodeState& s) {
  RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->WorldRect();
  s.clip = s.clipped ? IntersectRects(s.clip, r) : r;
  s.clipped = true;
}

void Walk(Transform* t, UINodeState s, const std::function<void(Graphic&, const UINodeState&)>& visit) {
  GameObject* go = t->gameObject();
  if (!go->activeSelf()) return;
  ApplyNode(go, s);
  bool show = true;
  const bool clips = Clips(go, show);
  if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) {
    UINodeState gs = s;
    gs.drawGraphic = show;
    visit(*g, gs);
  }
  if (clips) AddClip(go, s);
  for (size_t i = 0; i < t->children().size(); ++i) Walk(t->children()[i], s, visit);
}
}  // namespace

void WalkGraphics(Canvas* canvas, const std::function<void(Graphic&, const UINodeState&)>& visit) {
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  Walk(canvas->transform(), UINodeState{}, visit);
}

UINodeState StateOf(GameObject* go) {
  std::vector<GameObject*> chain;
  for (GameObject* g = go; g; g = g->ParentObject()) chain.push_back(g);
  UINodeState s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ApplyNode(*it, s);
    bool show = true;
    if (*it != go && Clips(*it, show)) AddClip(*it, s);
  }
  return s;
}

}  // namespace engine
