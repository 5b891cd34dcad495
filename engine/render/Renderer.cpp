/*
 * Runs the frame and keeps the lists it draws from. Render opens the backend's frame, draws the
 * scene, runs the overlay passes, closes the frame and then publishes the counts gathered on the
 * way. The backend is replaced but never left null, so calls to it need no check. Components are
 * held as raw pointers and have to unregister before they go; renderers_ and cullRecords_ run in
 * parallel, indexed by each component's rendererSlot_.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/MergeGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

void OverlayContext::DrawTriangles(const UIVertex* vertices, size_t count, Texture* texture) {
  if (!vertices || count < 3) return;
  // A trailing incomplete triangle is dropped: 7 vertices become 6 and count as 2 triangles. The
  // counters go up before the GL test, so headless runs report the same numbers.
  count -= count % 3;
  ++drawCalls;
  triangles += int(count / 3);
  if (backend_ && glContext)
    backend_->DrawUI(vertices, count, texture, hasClip_ ? &clip_ : nullptr, screenWidth, screenHeight);
}

void OverlayContext::DrawRect(const Rect& r, const Color& color, Texture* texture, const Rect& uv) {
  const Color32 c(color);
  // Two triangles share the diagonal from the minimum to the maximum corner, and the uv corners
  // follow the same order.
  const UIVertex v[6] = {
      {{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c}, {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c},
      {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c}, {{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c},
      {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c}, {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c},
  };
  DrawTriangles(v, 6, texture);
}

void OverlayContext::SetClipRect(const Rect& rect) {
  hasClip_ = true;
  clip_ = rect;
}

void OverlayContext::ClearClipRect() { hasClip_ = false; }

int FrameRecord::CountDraws(const std::string& objectName) const {
  // Stays 0 unless recordDraws was on, since the draws are named only then.
  int n = 0;
  for (auto& d : draws)
    if (d.object == objectName) ++n;
  return n;
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<RenderBackend>();
}

Renderer::~Renderer() {
  for (auto& g : mergeGroups_) g.reset();
}

int Renderer::CreateMergeGroup(const Vector3& origin, float cellSize) {
  // Ids start at 1 and are not reused, so the id of a destroyed group finds nothing; a negative
  // mergeGroup_ means no group.
  mergeGroups_.push_back(std::make_unique<MergeGroup>(++nextMergeGroup_, origin, cellSize));
  return nextMergeGroup_;
}

MergeGroup* Renderer::FindMergeGroup(int group) const {
  for (auto& g : mergeGroups_)
    if (g->id() == group) return g.get();
  return nullptr;
}

void Renderer::DestroyMergeGroup(int group) {
  std::erase_if(mergeGroups_, [group](const std::unique_ptr<MergeGroup>& g) { return g->id() == group; });
}

bool Renderer::AddToMergeGroup(int group, RenderComponent* r) {
  MergeGroup* g = FindMergeGroup(group);
  if (!g || !r || r->renderKind() != RenderKind::Mesh) return false;
  if (r->mergeGroup_ == group) return true;
  // A renderer sits in one group at a time, so it leaves the old one before the new one takes it.
  if (r->mergeGroup_ >= 0) RemoveFromMergeGroup(r);
  g->Add(r);
  // Drawn with its group from now on: its own sphere must not cull it.
  if (r->rendererSlot_ < cullRecords_.size()) cullRecords_[r->rendererSlot_] = {};
  return true;
}

void Renderer::RemoveFromMergeGroup(RenderComponent* r) {
  if (!r || r->mergeGroup_ < 0) return;
  if (MergeGroup* g = FindMergeGroup(r->mergeGroup_)) g->Remove(r);
  r->mergeGroup_ = -1;
}

Renderer& Renderer::Current() {
  Engine& e = Engine::Current();
  if (auto* r = e.GetSystem<Renderer>()) return *r;
  return *e.AddSystem(std::make_unique<Renderer>(), SystemOrder::Renderer);
}

Renderer* Renderer::Find() { return Engine::HasCurrent() ? Engine::Current().GetSystem<Renderer>() : nullptr; }

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<RenderBackend>();
}

void Renderer::UseNullBackend() { backend_ = std::make_unique<RenderBackend>(); }

bool Renderer::hasGL() const { return backend_->hasGL(); }

void Renderer::SetScreenSize(int width, int height) {
  // Kept at 1 or more: 0 by 720 is stored as 1 by 720.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

int Renderer::AddOverlayPass(const Object* owner, std::function<void(OverlayContext&)> pass, int sortOrder) {
  // The owned flag is needed because an expired weak_ptr looks just like one that was never set;
  // without it, passes with no owner would be dropped as orphans.
  OverlayPass p{++nextOverlayId_, sortOrder, owner != nullptr,
                owner ? std::weak_ptr<ObjectHandle>(owner->handle()) : std::weak_ptr<ObjectHandle>(), std::move(pass)};
  // Stable insert keeps passes of equal order in the order they were added.
  auto it = std::upper_bound(overlays_.begin(), overlays_.end(), sortOrder,
                             [](int order, const OverlayPass& o) { return order < o.order; });
  overlays_.insert(it, std::move(p));
  return nextOverlayId_;
}

void Renderer::RemoveOverlayPass(int id) {
  // Only the function is cleared, so a pass may remove itself or another while RunOverlays is
  // looping; the entry itself is erased at the end of that loop.
  for (auto& o : overlays_)
    if (o.id == id) o.fn = nullptr;
}

void Renderer::RunOverlays(FrameRecord& rec) {
  OverlayContext ctx;
  ctx.screenWidth = width_;
  ctx.screenHeight = height_;
  ctx.glContext = backend_->hasGL();
  ctx.backend_ = backend_.get();
  // A pass may add or remove passes: run over a snapshot of ids.
  std::vector<int> ids;
  for (auto& o : overlays_) ids.push_back(o.id);
  for (int id : ids) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](const OverlayPass& o) { return o.id == id; });
    // A pass removed by an earlier one is skipped here, and one added during the loop is not among
    // the ids, so it first runs next frame.
    if (it == overlays_.end() || !it->fn) continue;
    if (it->owned) {
      auto h = it->owner.lock();
      if (!h || !h->ptr) {
        it->fn = nullptr;
        continue;
      }
    }
    // Called through a copy: the pass may add passes, which can move the vector's storage, or
    // remove itself, which clears the stored function while it runs.
    auto fn = it->fn;
    // A clip rectangle left set by one pass must not cut the next.
    ctx.ClearClipRect();
    fn(ctx);
    ++rec.overlayPasses;
  }
  rec.overlayDrawCalls = ctx.drawCalls;
  std::erase_if(overlays_, [](const OverlayPass& o) { return !o.fn; });
}

void Renderer::Render() {
  FrameRecord rec;
  rec.frame = Engine::Current().time().frameCount;
  backend_->BeginFrame(width_, height_);
  RenderScene(rec);
  RunOverlays(rec);
  backend_->EndFrame();
  // Replaced last, so an overlay pass that asks for lastFrame() sees the previous frame's complete
  // record.
  last_ = std::move(rec);
}

void Renderer::FrameEnd() {}

std::vector<Color32> Renderer::ReadScreenPixels() {
  auto px = backend_->ReadPixels(width_, height_);
  if (px.empty()) px.assign(size_t(width_) * height_, Color32(lastScreenClear_));
  return px;
}

void Renderer::Register(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void Renderer::Unregister(Camera* c) { std::erase(cameras_, c); }
void Renderer::Register(RenderComponent* r) {
  // Registering twice leaves one entry. The pointer is compared as well as the range, since a slot
  // number alone does not show that the slot is this component's.
  if (r->rendererSlot_ < renderers_.size() && renderers_[r->rendererSlot_] == r) return;
  r->rendererSlot_ = renderers_.size();
  renderers_.push_back(r);
  cullRecords_.emplace_back();
}
void Renderer::Unregister(RenderComponent* r) {
  if (r->mergeGroup_ >= 0) RemoveFromMergeGroup(r);
  const size_t i = r->rendererSlot_;
  if (i >= renderers_.size() || renderers_[i] != r) return;
  r->rendererSlot_ = SIZE_MAX;
  // The last entry is simply popped. Elsewhere a null hole is left, so the other components keep
  // their slots and order until CompactRenderers runs.
  if (i + 1 == renderers_.size()) {
    renderers_.pop_back();
    cullRecords_.pop_back();
  } else {
    renderers_[i] = nullptr;
    cullRecords_[i] = {};
    ++rendererHoles_;
  }
}
void Renderer::CompactRenderers() const {
  // Holes at the end go first, then the rest is packed in order. [A, null, B, null] loses its
  // tail, then becomes [A, B] with B's slot going from 2 to 1.
  while (!renderers_.empty() && !renderers_.back() && rendererHoles_ > 0)
    renderers_.pop_back(), cullRecords_.pop_back(), --rendererHoles_;
  if (rendererHoles_ == 0) return;
  rendererHoles_ = 0;
  size_t kept = 0;
  for (size_t i = 0; i < renderers_.size(); ++i)
    if (renderers_[i]) {
      // The renderer, its cull record and its slot number move together; otherwise a component
      // would be culled with another's sphere.
      renderers_[kept] = renderers_[i];
      cullRecords_[kept] = cullRecords_[i];
      renderers_[kept]->rendererSlot_ = kept;
      ++kept;
    }
  renderers_.resize(kept);
  cullRecords_.resize(kept);
}
const std::vector<RenderComponent*>& Renderer::renderers() const {
  CompactRenderers();
  return renderers_;
}
void Renderer::Register(ParticleSystem* p) {
  if (std::find(particleSystems_.begin(), particleSystems_.end(), p) == particleSystems_.end())
    particleSystems_.push_back(p);
}
void Renderer::Unregister(ParticleSystem* p) {
  std::erase(particleSystems_, p);
  // RenderScene may be looping over this copy, so the entry is nulled instead of erased, which
  // would shift the elements under the loop.
  std::replace(particleScratch_.begin(), particleScratch_.end(), p, static_cast<ParticleSystem*>(nullptr));
}
void Renderer::Register(Light* l) {
  if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void Renderer::Unregister(Light* l) { std::erase(lights_, l); }

int Screen::sleepTimeout = -1;
namespace {
// These answer only while the engine has no renderer; once there is one, its own size is reported.
int g_screenW = 1280, g_screenH = 720;
bool g_fullScreen = false;
}  // namespace
int Screen::width() {
  if (auto* r = Renderer::Find()) return r->screenWidth();
  return g_screenW;
}
int Screen::height() {
  if (auto* r = Renderer::Find()) return r->screenHeight();
  return g_screenH;
}
float Screen::dpi() { return 96.f; }
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
  g_screenW = std::max(1, width);
  g_screenH = std::max(1, height);
  g_fullScreen = fullScreen;
  if (auto* r = Renderer::Find()) r->SetScreenSize(g_screenW, g_screenH);
}

}  // namespace engine
