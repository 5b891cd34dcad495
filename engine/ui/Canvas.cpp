/*
 * Fits root canvases to the screen or camera view, sorts them for drawing, and works out the
 * alpha, input flags and clip that a UI object inherits. A layout pass runs UpdateRootRect, then
 * the layout rebuild, then SyncTree, because layout starts from the root's size. WalkGraphics
 * carries the inherited state down a whole tree, while StateOf gathers it for one object from its
 * ancestors. Both clip through the root canvas's projection, so camera-space masks end up in
 * screen pixels too.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITree.h"

namespace engine {

Canvas::Canvas() {
  if (Engine::HasCurrent()) CanvasRegistry::Current().Add(this);
}

// Fields are copied one by one, so a new setting must be added here or copies will silently keep
// its default. The copy also registers itself, as a canvas of its own.
Canvas::Canvas(const Canvas& other) : Behaviour(other) {
  renderMode = other.renderMode;
  worldCamera = other.worldCamera;
  planeDistance = other.planeDistance;
  sortingOrder = other.sortingOrder;
  scaleMode = other.scaleMode;
  referenceResolution = other.referenceResolution;
  matchWidthOrHeight = other.matchWidthOrHeight;
  constantScaleFactor = other.constantScaleFactor;
  if (Engine::HasCurrent()) CanvasRegistry::Current().Add(this);
}

Canvas::~Canvas() {
  // Find, not Current: destroying a canvas must not create a registry or require a current engine.
  if (auto* r = CanvasRegistry::Find()) r->Remove(this);
}

void Canvas::Awake() {
  EnsureRect(gameObject());
  UIRenderer::Current();
  EventSystem::Current();
  if (isRootCanvas()) UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // There is no early exit, because the last canvas met on the way up is the outermost one.
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

Canvas* Canvas::RootOf(const Transform* t) {
  Canvas* root = nullptr;
  for (; t; t = t->parent())
    if (auto* c = t->GetComponent<Canvas>()) root = c;
  return root;
}

Camera* Canvas::renderCamera() const {
  // A nested canvas gets null even when it has a camera set; only the root's choice counts.
  if (renderMode != RenderMode::ScreenSpaceCamera || !isRootCanvas()) return nullptr;
  return worldCamera.get();
}

CanvasProjection Canvas::projection() const {
  CanvasProjection p;
  if (Camera* cam = renderCamera()) {
    p.active = true;
    p.viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
    p.pixelRect = cam->pixelRect();
  }
  return p;
}

bool CanvasProjection::ToScreen(const Vector3& world, Vector2& out) const {
  if (!active) {
    out = Vector2(world.x, world.y);
    return true;
  }
  const Vector4 clip = viewProjection * glm::vec4(world, 1.f);
  // Under a perspective camera, w is the depth in front of it. At or below zero the point is not
  // in front, and a value near zero would blow up the division.
  if (clip.w <= 1e-6f) return false;
  // Dividing by w gives -1 to 1 across the view, which is then mapped to 0 to 1 and to pixels.
  // With x / w = 0.5 and a view 800 wide starting at 0, the result is 0.75 * 800 = 600.
  out = Vector2(pixelRect.x + (clip.x / clip.w * 0.5f + 0.5f) * pixelRect.width,
                pixelRect.y + (clip.y / clip.w * 0.5f + 0.5f) * pixelRect.height);
  return true;
}

Rect CanvasProjection::ScreenBounds(const Vector3 corners[4]) const {
  Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
  for (int i = 0; i < 4; ++i) {
    Vector2 s;
    // A mask reaching behind the camera shows nothing rather than everything.
    if (!ToScreen(corners[i], s)) return {0.f, 0.f, 0.f, 0.f};
    lo = Vector2(std::min(lo.x, s.x), std::min(lo.y, s.y));
    hi = Vector2(std::max(hi.x, s.x), std::max(hi.y, s.y));
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    // A nested canvas ignores its own scale settings and reports the root's factor.
    for (Transform* p = transform()->parent(); p; p = p->parent())
      if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->scaleFactor();
  }
  if (renderMode == RenderMode::WorldSpace) return 1.f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
  // For a 1600x600 screen and an 800x600 reference, lw is 1 and lh is 0. Match 0 gives 2, match 1
  // gives 1, and 0.5 gives 2^0.5, about 1.41.
  const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  return std::pow(2.f, lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

void Canvas::UpdateRootRect() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = EnsureRect(gameObject());
  const float s = scaleFactor();
  Camera* cam = renderCamera();
  const Rect view = cam ? cam->pixelRect()
                        : Rect(0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float w = view.width, h = view.height;
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  // The size is in canvas units, and the scale brings it back to pixels: a 1920 pixel view at
  // factor 2 makes a canvas 960 wide.
  if (rt->sizeDelta() != Vector2(w / s, h / s)) rt->SetSizeDelta({w / s, h / s});
  if (!cam) {
    transform()->SetLocalRotation(Quaternion::identity);
    if (transform()->localScale() != Vector3(s, s, s)) transform()->SetLocalScale(Vector3(s, s, s));
    // Back from camera space, the canvas lies on the screen plane again.
    if (transform()->localPosition().z != 0.f) {
      Vector3 p = transform()->localPosition();
      p.z = 0.f;
      transform()->SetLocalPosition(p);
    }
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
    return;
  }
  // Fills the camera's view at the plane distance: one canvas unit there covers `s` pixels.
  const Transform* ct = cam->transform();
  const float d = planeDistance;
  // The view's world height is twice the orthographic size, or 2 * d * tan(fov / 2) in
  // perspective; dividing by the pixel height gives world units per pixel. An orthographic size of
  // 5 over 1000 pixels gives 0.01, so at `s` = 2 the canvas scale is 0.02.
  const float worldPerPixel = cam->orthographic ? 2.f * cam->orthographicSize / h
                                                : 2.f * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) / h;
  const float k = worldPerPixel * s;
  const Vector3 position = ct->position() + ct->forward() * d;
  if (transform()->rotation() != ct->rotation()) transform()->SetRotation(ct->rotation());
  if (transform()->localScale() != Vector3(k, k, k)) transform()->SetLocalScale(Vector3(k, k, k));
  if (transform()->position() != position) transform()->SetPosition(position);
  rt->Sync();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  auto* registry = CanvasRegistry::Find();
  if (!registry) return out;
  for (Canvas* c : registry->canvases())
    if (!c->IsPendingDestroy() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Must stay a stable sort: the order among equals comes only from the registry's list.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    const bool ca = a->renderCamera() != nullptr, cb = b->renderCamera() != nullptr;
    if (ca != cb) return ca;
    return a->sortingOrder < b->sortingOrder;
  });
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
// A group that ignores its parents replaces the inherited values instead of combining with them.
// Under an inherited alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores parents.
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

// Tells whether the object clips its children, and through `showGraphic` whether its own graphic
// is drawn. Only an enabled Mask can hide that graphic; a RectMask2D leaves it visible.
bool Clips(GameObject* go, bool& showGraphic) {
  showGraphic = true;
  if (auto* m = go->GetComponent<Mask>(); m && m->enabled()) {
    showGraphic = m->showMaskGraphic;
    return true;
  }
  if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) return true;
  return false;
}

void AddClip(GameObject* go, UINodeState& s, const CanvasProjection& proj) {
  RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) return;
  Rect r;
  if (proj.active) {
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // A rotated or tilted mask clips to the upright rectangle around its four projected corners,
    // not to its exact shape.
    r = proj.ScreenBounds(corners);
  } else {
    r = rt->WorldRect();
  }
  // Nested masks narrow the clip to their overlap. The first one sets it outright, since there is
  // no earlier rectangle to intersect with.
  s.clip = s.clipped ? IntersectRects(s.clip, r) : r;
  s.clipped = true;
}

// `s` is taken by value, so what one subtree adds to it never reaches its siblings.
void Walk(Transform* t, UINodeState s, const CanvasProjection& proj,
          const std::function<void(Graphic&, const UINodeState&)>& visit) {
  GameObject* go = t->gameObject();
  if (!go->activeSelf()) return;
  ApplyNode(go, s);
  bool show = true;
  const bool clips = Clips(go, show);
  if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) {
    // The copy keeps `drawGraphic` from passing down to the children. The visit also comes before
    // AddClip, so a mask's own graphic is limited by outer masks but not by itself.
    UINodeState gs = s;
    gs.drawGraphic = show;
    visit(*g, gs);
  }
  if (clips) AddClip(go, s, proj);
  for (size_t i = 0; i < t->children().size(); ++i) Walk(t->children()[i], s, proj, visit);
}
}  // namespace

void WalkGraphics(Canvas* canvas, const std::function<void(Graphic&, const UINodeState&)>& visit) {
  // Walk tests only each object's own flag on the way down, so inactive ancestors above the canvas
  // have to be ruled out here.
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  Walk(canvas->transform(), UINodeState{}, canvas->projection(), visit);
}

UINodeState StateOf(GameObject* go) {
  std::vector<GameObject*> chain;
  for (GameObject* g = go; g; g = g->ParentObject()) chain.push_back(g);
  UINodeState s;
  Canvas* root = Canvas::RootOf(go->transform());
  const CanvasProjection proj = root ? root->projection() : CanvasProjection{};
  // Applied from the topmost ancestor down, because a group that ignores its parents must discard
  // what came before it. The object's own mask is left out, as in Walk. `go` must not be null.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ApplyNode(*it, s);
    bool show = true;
    if (*it != go && Clips(*it, show)) AddClip(*it, s, proj);
  }
  return s;
}

}  // namespace engine
