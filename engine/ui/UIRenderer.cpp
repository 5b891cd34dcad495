/*
 * Lays the canvases out, gathers their quads into one list and hands that list to the renderer as
 * batched triangles. Current() registers an overlay pass that runs BuildDrawList and then Draw; a
 * test can call BuildDrawList alone and read the list. The list belongs to the UIRenderer system,
 * and a build replaces what the build before it left there.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITree.h"

namespace engine {

std::vector<const UIQuad*> UIDrawList::From(int sourceId) const {
  std::vector<const UIQuad*> out;
  for (auto& q : quads)
    if (q.sourceId == sourceId) out.push_back(&q);
  return out;
}

std::u32string UIDrawList::GlyphsOf(int sourceId) const {
  std::u32string out;
  for (auto& q : quads)
    if (q.sourceId == sourceId && q.kind == UIQuadKind::Glyph) out += q.character;
  return out;
}

UIRenderer* UIRenderer::Current() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<UIRenderer>()) return s;
  UIRenderer* ui = e.AddSystem(std::make_unique<UIRenderer>(), SystemOrder::UIRenderer);
  // Reached only when the system has just been added, so the pass is registered once; a second
  // pass would draw the UI twice.
  Renderer::Current().AddOverlayPass(nullptr, [ui](OverlayContext& ctx) {
    ui->BuildDrawList();
    const int before = ctx.drawCalls;
    Draw(ui->drawList(), ctx);
    ui->lastDrawCalls_ = ctx.drawCalls - before;
  });
  return ui;
}

void UIRenderer::Draw(const UIDrawList& list, OverlayContext& ctx) {
  std::vector<UIVertex> verts;
  Texture* tex = nullptr;
  bool clipped = false;
  Rect clip;
  auto flush = [&] {
    if (verts.empty()) return;
    if (clipped)
      ctx.SetClipRect(clip);
    else
      ctx.ClearClipRect();
    ctx.DrawTriangles(verts, tex);
    verts.clear();
  };
  for (const UIQuad& q : list.quads) {
    Texture* t = q.texture.get();
    // The clip rectangles are compared only while clipping is on. Quads with textures A, A, B, A
    // make three draw calls: drawing order must hold, so the last A cannot join the first batch.
    if (t != tex || q.clipped != clipped || (q.clipped && !(q.clip == clip))) {
      flush();
      tex = t, clipped = q.clipped, clip = q.clip;
    }
    // Splits the four corners into triangles 0-1-2 and 0-2-3, so a quad adds six vertices.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) verts.push_back({q.pos[i], q.uv[i], Color32(q.color[i])});
  }
  flush();
  ctx.ClearClipRect();
}

const UIDrawList& UIRenderer::BuildDrawList() {
  Canvas::ForceUpdateCanvases();
  list_.Clear();
  for (Canvas* c : Canvas::RootCanvases()) Collect(c);
  ++framesBuilt_;
  return list_;
}

void UIRenderer::Collect(Canvas* canvas) {
  UIDrawContext ctx;
  ctx.list = &list_;
  ctx.canvasOrder = canvas->sortingOrder;
  ctx.pixelScale = canvas->scaleFactor();
  ctx.time = Time::realtimeSinceStartup();
  ctx.projection = canvas->projection();
  std::vector<InputField*> focused;
  WalkGraphics(canvas, [&](Graphic& g, const UINodeState& s) {
    if (!s.drawGraphic || s.alpha <= 0.f) return;
    ctx.alpha = s.alpha;
    ctx.clipped = s.clipped;
    ctx.clip = s.clip;
    // An empty clip hides the graphic and also keeps its input field off the caret list.
    if (s.clipped && (s.clip.width <= 0.f || s.clip.height <= 0.f)) return;
    g.Populate(ctx);
    if (auto* f = g.GetComponent<InputField>(); f && f->isFocused()) focused.push_back(f);
  });
  // Carets go over everything of their canvas.
  for (InputField* f : focused) {
    if (!f->textComponent) continue;
    const UINodeState s = StateOf(f->textComponent->gameObject());
    ctx.alpha = s.alpha;
    ctx.clipped = s.clipped;
    ctx.clip = s.clip;
    f->PopulateCaret(ctx, ctx.pixelScale);
  }
}

}  // namespace engine
