/*
 * Merges the renderers of one grid into a mesh per look. Refresh compares each member with the
 * state noted last time and calls Rebuild when something differs. Rebuild makes two passes: the
 * first puts each drawn member into world space and measures how far it covers the sides of its
 * cell, the second copies the triangles that no full neighbour hides. The second needs the first
 * complete, since a neighbour may come later in the list. Members are raw pointers, so a renderer
 * must be removed before it dies.
 */
#include "engine/render/MergeGroup.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

struct Cell {
  int x, y, z;
  bool operator==(const Cell&) const = default;
};
struct CellHash {
  size_t operator()(const Cell& c) const noexcept {
    // Unsigned arithmetic lets negative cell coordinates wrap in a defined way.
    return size_t(uint32_t(c.x) * 73856093u ^ uint32_t(c.y) * 19349663u ^ uint32_t(c.z) * 83492791u);
  }
};

// Sides of a cell: +x, -x, +y, -y, +z, -z.
constexpr int kNoSide = -1;
const std::array<Cell, 6> kStep = {{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
// Flips the lowest bit, which relies on the sides being listed in pairs: 2 (+y) becomes 3 (-y) and
// back.
int Opposite(int side) { return side ^ 1; }

// A member's triangles in world space, each with the cell side it lies flat on (or none), and
// how much of each side its triangles cover.
struct Shape {
  Cell cell{};
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<unsigned> triangles;
  std::vector<int> sides;  // per triangle
  // Area per side, in the order of kStep.
  std::array<float, 6> cover{};
  bool solid = false;  // a closed mesh, not mirrored: its faces still face out once placed
};

bool SameLook(const Material& a, const Material& b) { return &a == &b || a.SameLook(b); }

}  // namespace

// Positions are divided by the cell size, so zero or a negative size becomes 1.
MergeGroup::MergeGroup(int id, const Vector3& origin, float cellSize)
    : id_(id), origin_(origin), cellSize_(cellSize > 0.f ? cellSize : 1.f) {}

// The renderers outlive the group, so their group id and slot are cleared.
MergeGroup::~MergeGroup() {
  for (auto& m : members_) Detach(m.renderer);
}

void MergeGroup::Detach(RenderComponent* r) {
  r->mergeGroup_ = -1;
  r->mergeSlot_ = UINT32_MAX;
}

// The slot is the member's index in the list, which lets Remove find it without a search.
void MergeGroup::Add(RenderComponent* r) {
  r->mergeGroup_ = id_;
  r->mergeSlot_ = uint32_t(members_.size());
  Member m;
  m.renderer = r;
  members_.push_back(m);
  dirty_ = true;
}

void MergeGroup::Remove(RenderComponent* r) {
  const uint32_t i = r->mergeSlot_;
  // A detached renderer has slot UINT32_MAX and stops here, as does one whose slot belongs to
  // another member.
  if (i >= members_.size() || members_[i].renderer != r) return;
  Detach(r);
  // The last member fills the gap and must learn its new slot: with five members, removing slot 1
  // moves the one from slot 4 there. Member order therefore is not kept.
  if (i + 1 != members_.size()) {
    members_[i] = members_.back();
    members_[i].renderer->mergeSlot_ = i;
  }
  members_.pop_back();
  dirty_ = true;
}

// Compares pointers as well as versions, so both a swapped mesh or material and one edited in
// place are found. A quaternion and its negative are the same turn, hence the absolute dot
// product; differences below roughly 0.16 degrees count as none.
bool MergeGroup::Changed(Member& m) const {
  RenderComponent* r = m.renderer;
  const bool drawn = r->ShouldDraw();
  MeshFilter* filter = r->filter();
  Mesh* mesh = filter ? filter->meshPtr() : nullptr;
  Material* material = r->firstMaterial();
  const Transform* t = r->transform();
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  const Vector3 scale = t->lossyScale();
  const bool changed = drawn != m.drawn || mesh != m.mesh || (mesh && mesh->version() != m.meshVersion) ||
                       material != m.material || (material && material->version() != m.materialVersion) ||
                       !(position == m.position) || !(scale == m.scale) ||
                       std::fabs(glm::dot(glm::quat(rotation), glm::quat(m.rotation))) < 1.f - 1e-6f;
  m.drawn = drawn;
  m.mesh = mesh;
  m.meshVersion = mesh ? mesh->version() : 0;
  m.material = material;
  m.materialVersion = material ? material->version() : 0;
  m.position = position;
  m.rotation = rotation;
  m.scale = scale;
  return changed;
}

const std::vector<MergeGroup::Part>& MergeGroup::Refresh() {
  bool changed = dirty_;
  // Changed stands first so that it runs for each member even after a change was found; otherwise
  // the rest would keep stale state and trigger another rebuild on the next call.
  for (auto& m : members_) changed = Changed(m) || changed;
  if (changed) Rebuild();
  dirty_ = false;
  return parts_;
}

void MergeGroup::Rebuild() {
  ++rebuilds_;
  triangles_ = 0;
  const float half = cellSize_ * 0.5f, eps = cellSize_ * 1e-3f;
  std::vector<Shape> shapes(members_.size());
  std::unordered_map<Cell, size_t, CellHash> occupied;
  occupied.reserve(members_.size());
  for (size_t i = 0; i < members_.size(); ++i) {
    const Member& m = members_[i];
    // Hidden or empty members do not enter the occupied map, so they hide no neighbour's faces.
    if (!m.drawn || !m.mesh || m.mesh->vertices.empty()) continue;
    Shape& s = shapes[i];
    const Vector3 local = (m.position - origin_) / cellSize_;
    // The origin is the centre of cell 0, and positions snap to the nearest cell: with cell size 2
    // and origin 0, x = 4.2 gives 2.1 and so cell 2, centred at 4 with its +x side at 5.
    s.cell = {int(std::lround(local.x)), int(std::lround(local.y)), int(std::lround(local.z))};
    occupied[s.cell] = i;
    const Matrix4x4& model = m.renderer->transform()->localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(glm::mat4(model))));
    const Mesh& mesh = *m.mesh;
    s.positions.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) s.positions.push_back(model.MultiplyPoint3x4(v));
    for (size_t k = 0; k < mesh.vertices.size(); ++k) {
      // Missing normals and texture coordinates are filled in, so these arrays match the positions
      // in length and can share an index below.
      const Vector3 n = k < mesh.normals.size() ? mesh.normals[k] : Vector3::up;
      s.normals.push_back(Vector3(glm::normalize(normalMatrix * glm::vec3(n))));
      s.uv.push_back(k < mesh.uv.size() ? mesh.uv[k] : Vector2());
      if (!mesh.colors.empty()) s.colors.push_back(k < mesh.colors.size() ? mesh.colors[k] : Color::white);
    }
    s.triangles = mesh.triangles;
    // A negative determinant means the transform mirrors the mesh and turns its faces inside out.
    s.solid = mesh.closed() && glm::determinant(glm::mat3(glm::mat4(model))) > 0.f;
    const Vector3 centre = origin_ + Vector3(float(s.cell.x), float(s.cell.y), float(s.cell.z)) * cellSize_;
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
      const Vector3 a = s.positions[s.triangles[t]], b = s.positions[s.triangles[t + 1]],
                    c = s.positions[s.triangles[t + 2]];
      const Vector3 cross = Vector3::Cross(b - a, c - a);
      int side = kNoSide;
      for (int axis = 0; axis < 3 && side == kNoSide; ++axis) {
        for (int sign : {1, -1}) {
          const float plane = centre[axis] + float(sign) * half;
          if (std::fabs(a[axis] - plane) < eps && std::fabs(b[axis] - plane) < eps &&
              std::fabs(c[axis] - plane) < eps) {
            // Either winding faces out of the cell: the side is where the triangle lies.
            side = axis * 2 + (sign > 0 ? 0 : 1);
            break;
          }
        }
      }
      // Pushed for triangles on no side as well, so that entry n belongs to triangle n.
      s.sides.push_back(side);
      if (side != kNoSide) s.cover[size_t(side)] += cross.magnitude() * 0.5f;
    }
  }

  // One part per look of material (and shadow flags); members of equal look share it.
  std::vector<Part> parts;
  std::vector<std::shared_ptr<Mesh>> spare;
  // Filled in reverse because meshes are taken from the back: the first new part gets the first
  // old mesh.
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) spare.push_back(std::move(it->mesh));
  auto partFor = [&](const Member& m) -> size_t {
    RenderComponent* r = m.renderer;
    for (size_t p = 0; p < parts.size(); ++p)
      if (parts[p].castShadows == r->castShadows && parts[p].receiveShadows == r->receiveShadows &&
          ((!m.material && !parts[p].material) ||
           (m.material && parts[p].material && SameLook(*m.material, *parts[p].material))))
        return p;
    Part part;
    // Meshes of the last build are filled again: their GPU buffers and draw slots stay.
    if (!spare.empty()) {
      part.mesh = std::move(spare.back());
      spare.pop_back();
      part.mesh->Clear();
    } else {
      part.mesh = std::make_shared<Mesh>();
      part.mesh->SetName("Merged");
    }
    part.material = r->sharedMaterial();
    part.castShadows = r->castShadows;
    part.receiveShadows = r->receiveShadows;
    parts.push_back(std::move(part));
    return parts.size() - 1;
  };
  // The small allowance absorbs rounding. In a cell of size 1 a cube's side sums to 0.5 + 0.5 = 1
  // and passes 0.999.
  const float full = cellSize_ * cellSize_ * (1.f - 1e-3f);
  // Faces between two full cells go from both sides, so solids merged stay one closed surface.
  std::vector<char> solidParts;
  for (size_t i = 0; i < members_.size(); ++i) {
    Shape& s = shapes[i];
    if (s.positions.empty()) continue;
    const size_t part = partFor(members_[i]);
    solidParts.resize(parts.size(), 1);
    // One member that is not solid is enough to mark the whole part as not closed.
    solidParts[part] = solidParts[part] && s.solid;
    Mesh& out = *parts[part].mesh;
    // Colours must be absent or present for all vertices of a mesh, so the choice is made while
    // the part is still empty and members without colours add white.
    const bool hasColors = !out.colors.empty() || (out.vertices.empty() && !s.colors.empty());
    // Maps a member's vertex to its place in the merged mesh. Vertices are copied on first use, so
    // shared ones stay shared and those used just by hidden faces are left out.
    std::vector<int> remap(s.positions.size(), -1);
    for (size_t t = 0, tri = 0; t + 2 < s.triangles.size(); t += 3, ++tri) {
      const int side = s.sides[tri];
      if (side != kNoSide) {
        const Cell& step = kStep[size_t(side)];
        auto n = occupied.find({s.cell.x + step.x, s.cell.y + step.y, s.cell.z + step.z});
        // What counts is how much the neighbour covers, not this triangle's size. In cells of size
        // 1 a half-high slab covers 0.5, so a cube beside it keeps its face, while the slab's side
        // against the cube is dropped.
        if (n != occupied.end() && shapes[n->second].cover[size_t(Opposite(side))] >= full) continue;
      }
      for (int k = 0; k < 3; ++k) {
        const unsigned v = s.triangles[t + size_t(k)];
        if (remap[v] < 0) {
          remap[v] = int(out.vertices.size());
          out.vertices.push_back(s.positions[v]);
          out.normals.push_back(s.normals[v]);
          out.uv.push_back(s.uv[v]);
          if (hasColors) out.colors.push_back(s.colors.empty() ? Color::white : s.colors[v]);
        }
        out.triangles.push_back(unsigned(remap[v]));
      }
      ++triangles_;
    }
  }
  solidParts.resize(parts.size(), 1);
  // Bounds and the change mark wait until here, because several members may have added to the same
  // mesh.
  for (size_t p = 0; p < parts.size(); ++p) {
    parts[p].mesh->RecalculateBounds();
    parts[p].mesh->MarkChanged();
    parts[p].mesh->SetClosed(solidParts[p] != 0);
  }
  parts_ = std::move(parts);
}

}  // namespace engine
