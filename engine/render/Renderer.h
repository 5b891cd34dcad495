#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class MergeGroup;
class Mesh;
class Material;
struct DrawBatch;
class Texture;
class RenderTexture;
class RenderBackend;
class RenderComponent;
class ParticleSystem;
class Transform;
class Light;
class LineRenderer;
class ParticleSystem;
class Transform;
class TextMesh;

// One vertex of screen-space drawing: pixels with the origin at the bottom left.
struct UIVertex {
  Vector2 position;
  Vector2 uv;
  Color32 color = Color32(255, 255, 255, 255);
};

// What an overlay pass gets: the screen size, whether a real GL context is current, and 2D
// drawing that goes to GL when there is one and is only counted otherwise.
class OverlayContext {
 public:
  int screenWidth = 0;
  int screenHeight = 0;
  bool glContext = false;

  // `count` vertices forming triangles; a null texture draws plain colour.
  void DrawTriangles(const UIVertex* vertices, size_t count, Texture* texture = nullptr);
  void DrawTriangles(const std::vector<UIVertex>& vertices, Texture* texture = nullptr) {
    DrawTriangles(vertices.data(), vertices.size(), texture);
  }
  void DrawRect(const Rect& rect, const Color& color, Texture* texture = nullptr, const Rect& uv = Rect(0, 0, 1, 1));
  // Later draws are cut to this rectangle until cleared (stencil-free rectangular masks).
  void SetClipRect(const Rect& rect);
  void ClearClipRect();
  bool hasClip() const { return hasClip_; }
  const Rect& clipRect() const { return clip_; }

  int drawCalls = 0;
  int triangles = 0;

 private:
  friend class Renderer;
  RenderBackend* backend_ = nullptr;
  bool hasClip_ = false;
  Rect clip_;
};

// Which faces of a mesh are left out when it is drawn: none (open meshes, and solids the near
// plane cuts into, whose inside then shows), the back ones (solids), or the front ones (solids
// mirrored by a negative scale, whose triangles then wind the other way round on screen).
enum class FaceCull : uint8_t { None, Back, Front };

// The faces to leave out for `mesh` drawn with `model`, opaque; `nearPlaneCuts`: the camera's near
// plane passes through the mesh's bounds.
FaceCull FacesToCull(const Mesh& mesh, const Matrix4x4& model, bool nearPlaneCuts);
// The same, for a model already known to mirror the mesh or not.
FaceCull FacesToCull(const Mesh& mesh, bool mirrored, bool nearPlaneCuts);

// Sorts each batch's copies nearest first along `forward` from `eye`, then the batches by their
// nearest copy; returns, for each place in the new order, the batch's index before.
std::vector<uint32_t> OrderFrontToBack(std::vector<DrawBatch>& batches, const Vector3& eye, const Vector3& forward,
                                       std::vector<std::pair<float, uint32_t>>& keys, std::vector<Matrix4x4>& scratch);

// A draw the null renderer recorded (the GL path records the same, so tests and the bench agree).
struct DrawRecord {
  std::string object;
  std::string mesh;
  std::string material;
  std::string shader;
  int cameraId = 0;
  int instances = 1;
  Color color;
  FaceCull cull = FaceCull::None;
};

struct FrameRecord {
  int64_t frame = 0;
  int cameras = 0;
  std::vector<DrawRecord> draws;  // one per renderer drawn, per camera, while `recordDraws` is on
  int meshesDrawn = 0;            // mesh renderers drawn, per camera
  int culled = 0;                 // mesh renderers outside a camera's view
  int shadowCulled = 0;           // casters outside the shadow camera's box
  int drawCalls = 0;              // after instanced batching
  int lineRenderers = 0;
  int linePoints = 0;
  int debugLines = 0;
  int particleSystems = 0;
  int particles = 0;
  std::vector<std::string> texts;  // TextMesh labels drawn
  int overlayPasses = 0;
  int overlayDrawCalls = 0;
  int shadowMaps = 0;     // cameras that drew the sun's shadow map
  int shadowCasters = 0;  // renderers drawn into it

  int CountDraws(const std::string& objectName) const;
};

// The render system (frame step 7): draws every enabled camera in depth order, then the overlay
// passes. Headless it uses the null backend, which only records what would be drawn.
class Renderer : public EngineSystem {
 public:
  explicit Renderer(std::unique_ptr<RenderBackend> backend = nullptr);
  ~Renderer() override;

  // The current engine's renderer, added (null backend) when it has none yet.
  static Renderer& Current();
  // Null when the current engine has no renderer.
  static Renderer* Find();

  void Render() override;
  void FrameEnd() override;

  // Called after every camera has drawn, lowest sortOrder first (ties in the order added). The pass
  // ends when its owner is destroyed; a null owner keeps it until removed.
  int AddOverlayPass(const Object* owner, std::function<void(OverlayContext&)> pass, int sortOrder = 0);
  void RemoveOverlayPass(int id);

  const FrameRecord& lastFrame() const { return last_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void SetScreenSize(int width, int height);
  // True when frames go to a real GL context (window or offscreen).
  bool hasGL() const;
  RenderBackend* backend() const { return backend_.get(); }
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  // Back to the null backend (before the window that owns the GL context goes).
  void UseNullBackend();

  // Reads the last drawn frame back (bottom row first); the null backend gives the clear colour.
  std::vector<Color32> ReadScreenPixels();
  // Renders one camera now into a new render texture of the given size (previews, photos).
  std::shared_ptr<RenderTexture> RenderCameraToTexture(Camera* camera, int width, int height);
  // Renders one camera (and its overlay stack) now into `target`.
  void RenderCameraInto(Camera* camera, RenderTexture* target);

  // Draw many blocks of one mesh with one instanced call (off: one call each, for comparison).
  bool instancing = true;
  // Keep a named record of every draw in lastFrame().draws (tests, diagnostics); off, drawing
  // makes no strings.
  bool recordDraws = false;
  void AddDebugLine(const Vector3& a, const Vector3& b, const Color& color, float duration);

  // Merge groups: mesh renderers on one grid drawn as one mesh per material, without the faces
  // that neighbouring cells hide. Cells are `cellSize` apart from `origin` (world space).
  int CreateMergeGroup(const Vector3& origin = Vector3::zero, float cellSize = 1.f);
  // The members draw on their own again.
  void DestroyMergeGroup(int group);
  // False for an unknown group or a renderer that is not a mesh renderer; a member of another
  // group moves to this one.
  bool AddToMergeGroup(int group, RenderComponent* r);
  void RemoveFromMergeGroup(RenderComponent* r);
  MergeGroup* FindMergeGroup(int group) const;

  // Bookkeeping for components: they register while they exist.
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(RenderComponent* r);
  void Unregister(RenderComponent* r);
  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);
  void Register(Light* l);
  void Unregister(Light* l);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // In the order registered.
  const std::vector<RenderComponent*>& renderers() const;
  const std::vector<Light*>& lights() const { return lights_; }

 private:
  void RenderScene(FrameRecord& rec);
  // `overlay`: drawn over the previous camera's image, clearing depth only.
  void DrawCamera(Camera* cam, RenderTexture* target, bool overlay, FrameRecord& rec);
  void RunOverlays(FrameRecord& rec);

  struct OverlayPass {
    int id;
    int order;
    bool owned;
    std::weak_ptr<ObjectHandle> owner;
    std::function<void(OverlayContext&)> fn;
  };
  std::unique_ptr<RenderBackend> backend_;
  std::vector<OverlayPass> overlays_;
  int nextOverlayId_ = 0;
  FrameRecord last_;
  int width_ = 1280;
  int height_ = 720;
  std::vector<Camera*> cameras_;
  // Unregistering empties a slot; the list closes up (in order) before it is next walked.
  mutable std::vector<RenderComponent*> renderers_;
  mutable size_t rendererHoles_ = 0;
  // Beside each renderer, the sphere culling last worked out for it, kept while its pose and mesh
  // stay the same: most of a big scene stands still, and a frame then culls what is out of view
  // from this list and the transform alone, without a look at the renderer, its filter or materials.
  struct CullRecord {
    const Transform* transform = nullptr;  // null: nothing known, the renderer is looked at in full
    const Mesh* mesh = nullptr;
    uint64_t pose = 0;
    uint64_t meshChanges = 0;  // MeshFilter::meshChanges() when `mesh` was found
    Bounds bounds;
    Vector3 center;
    float radius = 0.f;
    bool mirrored = false;
    bool castsShadows = false;  // its last look: casting, and with an opaque material
  };
  mutable std::vector<CullRecord> cullRecords_;
  void CompactRenderers() const;
  std::vector<Light*> lights_;
  // Particle systems are simulated before drawing; kept apart so that needs no walk of every renderer.
  std::vector<ParticleSystem*> particleSystems_, particleScratch_;
  struct DebugLine {
    Vector3 a, b;
    Color color;
    double until;
  };
  std::vector<DebugLine> debugLines_;
  // Batches of one mesh and material (and casters of one mesh) kept from frame to frame: each
  // renderer remembers its slot, so collecting draws needs no lookup while nothing changes.
  struct BatchKey {
    Mesh* mesh;
    Material* material;
    bool receiveShadows;
    FaceCull cull;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const noexcept;
  };
  std::vector<DrawBatch> batches_;
  std::unordered_map<BatchKey, uint32_t, BatchKeyHash> batchSlots_;
  std::vector<DrawBatch> casters_;
  // Scratch of the front-to-back ordering, kept from frame to frame.
  std::vector<std::pair<float, uint32_t>> sortKeys_;
  std::vector<Matrix4x4> sorted_;
  struct CasterKey {
    Mesh* mesh;
    FaceCull cull;
    bool operator==(const CasterKey&) const = default;
  };
  struct CasterKeyHash {
    size_t operator()(const CasterKey& k) const noexcept;
  };
  std::unordered_map<CasterKey, uint32_t, CasterKeyHash> casterSlots_;
  std::vector<std::unique_ptr<MergeGroup>> mergeGroups_;
  int nextMergeGroup_ = 0;
  uint32_t BatchSlot(RenderComponent* r, const BatchKey& key);
  uint32_t CasterSlot(RenderComponent* r, const CasterKey& key);
  void ForgetBatches();
  uint32_t PartSlot(const BatchKey& key);
  uint32_t PartCasterSlot(const CasterKey& key);
  Color lastScreenClear_ = Color::black;
};

}  // namespace engine
