/*
 * Generates the built-in shapes and keeps a mesh's derived data in step with its public arrays.
 * Callers edit those arrays directly and then call MarkChanged(); the version number it raises
 * drives the closed mark, the culling box and the GPU upload. Except for the plane, the Create
 * functions build through Quad, Tri, Lathe and Disc, which append vertices and offset their
 * indices by the count already there, so parts can be combined. Finish() then measures and marks
 * the result. GLVertexArray() uploads on demand, when the version or the GL context has moved on.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>

#include "engine/render/GL.h"

namespace engine {

// The copy takes no GL names and no cached culling box, so it uploads and measures for itself, and
// two destructors never delete the same buffers. The closed mark goes through SetClosed() because
// it counts only for the version it was stamped with, and the copy's version starts again at 1.
Mesh::Mesh(const Mesh& other)
    : Object(other),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      triangles(other.triangles),
      bounds_(other.bounds_) {
  SetClosed(other.closed());
}

Mesh::~Mesh() { DestroyGL(); }

// Deletes the names only in the context generation they were made in, since in a later one the
// same numbers could belong to other objects. In the other cases they are just forgotten.
void Mesh::DestroyGL() {
  if (gl::ContextCurrent() && glGeneration_ == gl::ContextGeneration()) {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
  }
  vao_ = vbo_ = ebo_ = 0;
}

// bounds() keeps its last box until RecalculateBounds() runs. The new version ends the closed mark
// and makes CullingBounds() measure afresh.
void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  MarkChanged();
}

// Sums each triangle's cross product into its three corners and normalizes at the end. The
// product's length is twice the triangle's area, so at a shared vertex larger triangles weigh
// more. Corners (0,0,0), (0,1,0), (1,1,0) give (0,0,-1), a face towards -Z.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const unsigned a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // One index past the end would read and write outside the arrays, so the whole triangle is
    // left out.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise winding faces the viewer in our left-handed space.
    const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] = normals[a] + n;
    normals[b] = normals[b] + n;
    normals[c] = normals[c] + n;
  }
  for (auto& n : normals) n = n.normalized();
  MarkChanged();
}

// Does not raise the version, so it neither ends a closed mark nor causes an upload.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (auto& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2.
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

const Bounds& Mesh::CullingBounds() const {
  // The pointer and count catch vertices added, removed or reallocated without MarkChanged().
  // Moving a vertex in place changes neither, so that edit must be followed by MarkChanged(). A
  // new mesh measures on its first call, as cullVersion_ starts at 0 and version_ at 1.
  if (cullVersion_ != version_ || cullData_ != vertices.data() || cullCount_ != vertices.size()) {
    cullVersion_ = version_;
    cullData_ = vertices.data();
    cullCount_ = vertices.size();
    cullBounds_ = {};
    if (!vertices.empty()) {
      Vector3 lo = vertices[0], hi = vertices[0];
      for (auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
      }
      cullBounds_.center = (lo + hi) * 0.5f;
      cullBounds_.extents = (hi - lo) * 0.5f;
    }
  }
  return cullBounds_;
}

namespace {

// Adds a flat quad a-b-c-d (clockwise seen from the front).
void Quad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const unsigned base = unsigned(m.vertices.size());
  // The normal comes from a, b and c alone, so d must lie in their plane. Vertices are not shared
  // with neighbouring faces, which keeps the edges hard.
  const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  for (auto& p : {a, b, c, d}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
  }
  m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
  // Two triangles along the a-c diagonal: with 4 vertices already present they are 4,5,6 and
  // 4,6,7.
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c) {
  const unsigned base = unsigned(m.vertices.size());
  const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  for (auto& p : {a, b, c}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
  }
  m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

// `closed`: the shape is a solid's whole surface, so its back faces are never seen from outside.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name, bool closed) {
  m->SetName(name);
  m->RecalculateBounds();
  m->MarkChanged();
  // Must follow MarkChanged(): the mark is tied to the current version, so raising the version
  // afterwards would cancel it.
  m->SetClosed(closed);
  return m;
}

// A ring-swept surface: `profile` points (radius, y) swept around Y.
void Lathe(Mesh& m, const std::vector<Vector2>& profile, int segments) {
  const unsigned base = unsigned(m.vertices.size());
  const int rows = int(profile.size());
  for (int r = 0; r < rows; ++r) {
    // Normals from the profile's slope.
    const Vector2 prev = profile[size_t(std::max(0, r - 1))], next = profile[size_t(std::min(rows - 1, r + 1))];
    const Vector2 tangent = (next - prev).normalized();
    // Turns the tangent a quarter to point away from the axis: a profile rising straight up,
    // (0,1), gives (1,0). The profile must therefore run from bottom to top, or normals and
    // winding both face inwards.
    const Vector2 n2(tangent.y, -tangent.x);
    // One vertex more than there are segments: the last repeats the first position but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.f * Mathf::PI * float(s) / float(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({profile[size_t(r)].x * c, profile[size_t(r)].y, profile[size_t(r)].x * sn});
      m.normals.push_back(Vector3(n2.x * c, n2.y, n2.x * sn).normalized());
      m.uv.push_back({float(s) / float(segments), float(r) / float(std::max(1, rows - 1))});
    }
  }
  const unsigned w = unsigned(segments + 1);
  for (unsigned r = 0; r + 1 < unsigned(rows); ++r)
    for (unsigned s = 0; s < unsigned(segments); ++s) {
      const unsigned i = base + r * w + s;
      // Joins each row to the one above it, w indices further on. With 24 segments w is 25, so the
      // first cell uses 0, 25, 1 and 1, 25, 26.
      m.triangles.insert(m.triangles.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
    }
}

// A fan around its own centre vertex. The rim is not shared with a Lathe side, so the cap keeps a
// flat normal while the side keeps a radial one.
void Disc(Mesh& m, float radius, float y, bool up, int segments) {
  const unsigned center = unsigned(m.vertices.size());
  m.vertices.push_back({0, y, 0});
  m.normals.push_back(up ? Vector3::up : Vector3::down);
  m.uv.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.f * Mathf::PI * float(s) / float(segments);
    m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    m.normals.push_back(up ? Vector3::up : Vector3::down);
    m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (unsigned s = 0; s < unsigned(segments); ++s) {
    const unsigned a = center + 1 + s, b = a + 1;
    // The rim runs from +X towards +Z, so the order b, a winds a face upwards and a, b downwards.
    if (up)
      m.triangles.insert(m.triangles.end(), {center, b, a});
    else
      m.triangles.insert(m.triangles.end(), {center, a, b});
  }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
  auto m = std::make_shared<Mesh>();
  const float h = size * 0.5f;
  // Corners 0-3 lie at -Z and 4-7 at +Z. Six quads turn these 8 corners into 24 vertices, four per
  // face.
  const Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                        {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  Quad(*m, p[0], p[3], p[2], p[1]);  // back (-Z)
  Quad(*m, p[5], p[6], p[7], p[4]);  // front (+Z)
  Quad(*m, p[4], p[7], p[3], p[0]);  // left
  Quad(*m, p[1], p[2], p[6], p[5]);  // right
  Quad(*m, p[3], p[7], p[6], p[2]);  // top
  Quad(*m, p[4], p[0], p[1], p[5]);  // bottom
  return Finish(m, "Cube", true);
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  // At least one cell, since n is a divisor below. The default 10 gives 11 x 11 = 121 vertices and
  // 200 triangles.
  const int n = std::max(1, subdivisions);
  const float h = size * 0.5f;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      m->vertices.push_back({-h + size * float(x) / float(n), 0.f, -h + size * float(z) / float(n)});
      m->normals.push_back(Vector3::up);
      m->uv.push_back({float(x) / float(n), float(z) / float(n)});
    }
  const unsigned w = unsigned(n + 1);
  for (unsigned z = 0; z < unsigned(n); ++z)
    for (unsigned x = 0; x < unsigned(n); ++x) {
      const unsigned i = z * w + x;
      m->triangles.insert(m->triangles.end(), {i, i + w, i + w + 1, i, i + w + 1, i + 1});
    }
  return Finish(m, "Plane", false);
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
  auto m = std::make_shared<Mesh>();
  Quad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0},
       {0.5f, -0.5f, 0});  // faces -Z, towards a default camera
  return Finish(m, "Quad", false);
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector2> profile;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -90 to 90 degrees, the bottom-to-top order Lathe needs. With 16 rings, row 8 is
    // the equator.
    const float a = Mathf::PI * float(r) / float(rings) - Mathf::PI * 0.5f;
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  Lathe(*m, profile, segments);
  // The sphere is centred on the origin, so a vertex's direction is its exact normal. Lathe's
  // slope normals are only estimates, tilted at the poles where a neighbouring row is missing.
  for (size_t i = 0; i < m->vertices.size(); ++i) m->normals[i] = m->vertices[i].normalized();
  return Finish(m, "Sphere", true);
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  Lathe(*m, {{radius, -h}, {radius, h}}, segments);
  // Must run before the discs are added: flattening a cap's (0,1,0) would leave a zero vector.
  for (auto& n : m->normals) n = Vector3(n.x, 0, n.z).normalized();
  Disc(*m, radius, h, true, segments);
  Disc(*m, radius, -h, false, segments);
  return Finish(m, "Cylinder", true);
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  // Half the straight part's length: radius 0.5 and height 2 give 0.5, so the capsule spans -1 to
  // 1. A height below twice the radius gives 0, and the shape becomes a sphere of that radius.
  const float half = std::max(0.f, height * 0.5f - radius);
  std::vector<Vector2> profile;
  const int cap = 8;
  for (int r = 0; r <= cap; ++r) {
    const float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * float(r) / float(cap);
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
  }
  // The equator radius appears in both caps, at -half and +half; the strip between those two rows
  // is the straight side.
  for (int r = 0; r <= cap; ++r) {
    const float a = Mathf::PI * 0.5f * float(r) / float(cap);
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
  }
  Lathe(*m, profile, segments);
  return Finish(m, "Capsule", true);
}

std::shared_ptr<Mesh> Mesh::CreateWedge() {
  auto m = std::make_shared<Mesh>();
  const float h = 0.5f;
  // Full bottom and back, the slope rising from the front edge to the back top edge.
  const Vector3 b0{-h, -h, -h}, b1{h, -h, -h}, b2{h, -h, h}, b3{-h, -h, h}, t0{-h, h, -h}, t1{h, h, -h};
  Quad(*m, b3, b0, b1, b2);  // bottom
  Quad(*m, b0, t0, t1, b1);  // back
  Quad(*m, b3, t0, t1, b2);  // slope (winding fixed below)
  // The slope must face up and forward: flip if the cross product disagrees.
  {
    // Relies on the slope being the last quad added, so this block has to stay ahead of the Tri
    // calls.
    const size_t s = m->triangles.size() - 6;
    const Vector3 n = m->normals[m->triangles[s]];
    // As wound above, the slope's normal points along (0,-1,-1), so the flip does happen: 8,9,10
    // becomes 8,10,9, and the four normals are negated to match.
    if (Vector3::Dot(n, Vector3(0, 1, 1)) < 0) {
      std::swap(m->triangles[s + 1], m->triangles[s + 2]);
      std::swap(m->triangles[s + 4], m->triangles[s + 5]);
      for (size_t i = m->normals.size() - 4; i < m->normals.size(); ++i) m->normals[i] = -m->normals[i];
    }
  }
  Tri(*m, b0, b3, t0);  // left
  Tri(*m, b1, t1, b2);  // right
  return Finish(m, "Wedge", true);
}

std::shared_ptr<Mesh> Mesh::CreateCorner() {
  auto m = std::make_shared<Mesh>();
  const float h = 0.5f;
  const Vector3 a{-h, -h, -h}, b{h, -h, -h}, c{-h, -h, h}, top{-h, h, -h};
  Tri(*m, a, b, c);    // bottom
  Tri(*m, a, top, b);  // back
  Tri(*m, a, c, top);  // left
  Tri(*m, b, top, c);  // slope
  // Outward normals: flip any triangle whose normal points at the centroid.
  const Vector3 centroid = (a + b + c + top) * 0.25f;
  for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
    const Vector3 p = m->vertices[m->triangles[t]];
    // The solid is convex, so its centroid is behind every face. For the bottom, a minus the
    // centroid is (-0.25,-0.25,-0.25); its product with (0,-1,0) is 0.25, so that face stays as it
    // is.
    if (Vector3::Dot(m->normals[m->triangles[t]], p - centroid) < 0) {
      std::swap(m->triangles[t + 1], m->triangles[t + 2]);
      for (int k = 0; k < 3; ++k) m->normals[m->triangles[t + size_t(k)]] = -m->normals[m->triangles[t + size_t(k)]];
    }
  }
  return Finish(m, "Corner", true);
}

std::shared_ptr<Mesh> Mesh::CreateWheel(float radius, float width, int segments) {
  auto m = std::make_shared<Mesh>();
  const float h = width * 0.5f;
  Lathe(*m, {{radius, -h}, {radius, h}}, segments);
  // Done before the caps are added, as in CreateCylinder().
  for (auto& n : m->normals) n = Vector3(n.x, 0, n.z).normalized();
  Disc(*m, radius, h, true, segments);
  Disc(*m, radius, -h, false, segments);
  // Lay the axle along X.
  const Quaternion q = Quaternion::Euler(0, 0, 90);
  // A rotation preserves the winding, so the mesh still counts as closed. It has to precede
  // Finish(), which measures the turned shape: the defaults give extents of about (0.15, 0.5,
  // 0.5).
  for (auto& v : m->vertices) v = q * v;
  for (auto& n : m->normals) n = q * n;
  return Finish(m, "Wheel", true);
}

// Callers asking for the same name get the same object, so an edit through one pointer shows
// wherever that shape is used; MeshFilter::mesh() makes a separate copy. The cache keeps its
// shapes alive, and an unknown name is not stored.
std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "Cube")
    m = CreateCube();
  else if (name == "Plane")
    m = CreatePlane();
  else if (name == "Quad")
    m = CreateQuad();
  else if (name == "Sphere")
    m = CreateSphere();
  else if (name == "Cylinder")
    m = CreateCylinder();
  else if (name == "Capsule")
    m = CreateCapsule();
  else if (name == "Wedge")
    m = CreateWedge();
  else if (name == "Corner")
    m = CreateCorner();
  else if (name == "Wheel")
    m = CreateWheel();
  if (m) cache[name] = m;
  return m;
}

unsigned Mesh::GLVertexArray() {
  if (!gl::ContextCurrent()) return 0;
  // Names from an earlier context mean nothing in this one, so they are dropped without deleting,
  // and new ones are made below.
  if (glGeneration_ != gl::ContextGeneration()) {
    vao_ = vbo_ = ebo_ = 0;
    glGeneration_ = gl::ContextGeneration();
    glVersion_ = 0;
  }
  // An edit not followed by MarkChanged() stops here and the old upload is drawn.
  if (vao_ && glVersion_ == version_) return vao_;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
  }
  // Interleaved: position 3, normal 3, uv 2, colour 4.
  const size_t n = vertices.size();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = vertices[i];
    // The optional arrays may be shorter than vertices. Defaults fill the gaps so that each vertex
    // still takes exactly 12 floats.
    const Vector3 nn = i < normals.size() ? normals[i] : Vector3::up;
    const Vector2 t = i < uv.size() ? uv[i] : Vector2();
    const Color c = i < colors.size() ? colors[i] : Color::white;
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a});
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(unsigned)), triangles.data(),
               GL_STATIC_DRAW);
  // 48 bytes a vertex, with the attributes at bytes 0, 12, 24 and 32.
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  // Unbound so that a later element buffer binding does not replace the one recorded in this
  // vertex array.
  glBindVertexArray(0);
  glVersion_ = version_;
  return vao_;
}

}  // namespace engine
