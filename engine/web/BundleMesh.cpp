/*
 * Writes a mesh to a flat byte string and reads it back. Both directions follow the same field
 * order, so a change to one must be made in the other. Decoding checks the header and the exact
 * total size before it allocates, then reads values through a Reader that remembers a failure, and
 * hands out a mesh only if nothing failed.
 */
#include "engine/web/BundleMesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr uint32_t kHasNormals = 1, kHasUv = 2, kHasColors = 4;
constexpr uint32_t kMaxCount = 1u << 24;

// Shifts put the low byte first whatever the machine's own order: 0x01020304 is written as 04 03
// 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void PutF(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}

// A failed read clears ok for good, so callers can read many values in a row and test it once at
// the end.
struct Reader {
  std::string_view bytes;
  size_t at = 0;
  bool ok = true;
  uint32_t U32() {
    if (at + 4 > bytes.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    at += 4;
    return v;
  }
  float F() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    // NaN and infinity count as damage, though the bytes themselves were there.
    if (!std::isfinite(f)) ok = false;
    return f;
  }
};

}  // namespace

std::string EncodeBundleMesh(const Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  uint32_t flags = 0;
  // An optional array is stored only with exactly one entry per vertex: 4 vertices with 3 normals
  // are written without normals.
  if (mesh.normals.size() == n && n) flags |= kHasNormals;
  if (mesh.uv.size() == n && n) flags |= kHasUv;
  if (mesh.colors.size() == n && n) flags |= kHasColors;
  std::string out = "TMSH";
  PutU32(out, 1);
  PutU32(out, uint32_t(n));
  PutU32(out, flags);
  PutU32(out, uint32_t(mesh.triangles.size()));
  for (auto& v : mesh.vertices) PutF(out, v.x), PutF(out, v.y), PutF(out, v.z);
  if (flags & kHasNormals)
    for (auto& v : mesh.normals) PutF(out, v.x), PutF(out, v.y), PutF(out, v.z);
  if (flags & kHasUv)
    for (auto& v : mesh.uv) PutF(out, v.x), PutF(out, v.y);
  if (flags & kHasColors)
    for (auto& c : mesh.colors) PutF(out, c.r), PutF(out, c.g), PutF(out, c.b), PutF(out, c.a);
  for (unsigned i : mesh.triangles) PutU32(out, i);
  return out;
}

std::shared_ptr<Mesh> DecodeBundleMesh(std::string_view bytes) {
  if (bytes.size() < 20 || bytes.substr(0, 4) != "TMSH") return nullptr;
  Reader r{bytes, 4};
  const uint32_t format = r.U32(), n = r.U32(), flags = r.U32(), indices = r.U32();
  if (!r.ok || format != 1 || n > kMaxCount || indices > kMaxCount || indices % 3 || flags > 7) return nullptr;
  // Three vertices with normals and texture coordinates hold 3 * (3 + 3 + 2) = 24 floats; with one
  // triangle the file must be 20 + 4 * (24 + 3) = 128 bytes.
  const uint64_t floats =
      uint64_t(n) * (3 + (flags & kHasNormals ? 3 : 0) + (flags & kHasUv ? 2 : 0) + (flags & kHasColors ? 4 : 0));
  // Tested before the resizes below, so the counts cannot ask for more elements than the input
  // holds.
  if (bytes.size() != 20 + 4 * (floats + indices)) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.resize(n);
  for (auto& v : mesh->vertices) v.x = r.F(), v.y = r.F(), v.z = r.F();
  if (flags & kHasNormals) {
    mesh->normals.resize(n);
    for (auto& v : mesh->normals) v.x = r.F(), v.y = r.F(), v.z = r.F();
  }
  if (flags & kHasUv) {
    mesh->uv.resize(n);
    for (auto& v : mesh->uv) v.x = r.F(), v.y = r.F();
  }
  if (flags & kHasColors) {
    mesh->colors.resize(n);
    for (auto& c : mesh->colors) c.r = r.F(), c.g = r.F(), c.b = r.F(), c.a = r.F();
  }
  mesh->triangles.resize(indices);
  for (auto& i : mesh->triangles) {
    i = r.U32();
    // Without vertices every index fails here, so an empty mesh can have no triangles.
    if (i >= n) return nullptr;
  }
  if (!r.ok) return nullptr;
  // Waits until the positions and triangles are filled in and checked.
  if (!(flags & kHasNormals)) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
