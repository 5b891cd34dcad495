// Drawing 10,000 cubes: the engine's frame against raw GL instancing of the same mesh in the same
// context, the frame when the camera faces away, and the cost of collecting draws per cube.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "bench/RawLitCubes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCubes = 10000;

// Double-valued milliseconds keep the fraction; a whole-number duration would cut a 0.4 ms frame
// to 0.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

using bench::Median;

// Lays the index out as a grid with no two cubes in one place: x runs -50 to 49, z 0 to 48 in
// steps of 2, y 0 to 3. For i = 2637, x = 37 - 50 = -13, y = 2637 / 2500 = 1 and z = (26 % 25) * 2
// = 2.
engine::Vector3 CubeAt(int i) { return {float(i % 100) - 50.f, float(i / 2500), float((i / 100) % 25) * 2.f}; }

// Plain pointers to objects that live in the engine's world, so a Field must not be used once that
// world is gone. Whoever destroys the cubes must clear the vector as well.
struct Field {
  engine::Camera* cam = nullptr;
  engine::Light* sun = nullptr;
  std::shared_ptr<engine::Material> material;
  std::vector<engine::GameObject*> cubes;
};

// The scene of the 10,000-block bench: a camera above and behind a field of cubes, and a sun.
Field BuildField(std::vector<engine::Matrix4x4>* models = nullptr) {
  Field f;
  f.cam = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  // From height 60 and 35 degrees down, the line of sight meets y = 0 about 86 units ahead, near z
  // = -4, just short of the first row of cubes at z = 0.
  f.cam->transform()->SetPosition({0, 60, -90});
  f.cam->transform()->SetEulerAngles({35, 0, 0});
  f.sun = engine::GameObject::Create("sun")->AddComponent<engine::Light>();
  f.sun->transform()->SetEulerAngles({50, 30, 0});
  f.material = std::make_shared<engine::Material>();
  for (int i = 0; i < kCubes; ++i) {
    auto* go = engine::CreatePrimitive("Cube", f.material);
    go->transform()->SetPosition(CubeAt(i));
    f.cubes.push_back(go);
    // A copy of the matrix as it stands now: the plain GL side draws from these, so moving a cube
    // later would make the two pictures differ.
    if (models) models->push_back(go->transform()->localToWorldMatrix());
  }
  return f;
}

// Returns null when no window could be opened, with the benchmark already marked as skipped; the
// caller must then return before it touches the renderer.
std::unique_ptr<engine::Window> OpenOffscreen(benchmark::State& state) {
  engine::Window::Options o;
  o.offscreen = true;
  // With vsync on, the frame times would be rounded up to the display's refresh and the ratios
  // would mean little.
  o.vsync = 0;
  std::string error;
  auto window = engine::Window::Open(o, &error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

// The same cubes drawn with plain GL: one lit instanced call, no shadows, no post-processing.
class RawInstancedCubes {
 public:
  // Needs a current GL context. Everything that does not change between frames is uploaded here,
  // which leaves Draw with little more than state, one uniform and one call.
  RawInstancedCubes(const std::vector<engine::Matrix4x4>& models, const engine::Matrix4x4& viewProjection)
      : count_(GLsizei(models.size())), vp_(viewProjection) {
    const auto mesh = engine::Mesh::Primitive("Cube");
    // The normal goes through the model matrix without an inverse transpose. That holds for moved,
    // turned or evenly scaled cubes, but not for uneven scale.
    const char* vs =
        "#version 330 core\n"
        "layout(location=0) in vec3 pos; layout(location=1) in vec3 nrm; layout(location=2) in mat4 model;\n"
        "uniform mat4 vp; out vec3 n;\n"
        "void main() { n = mat3(model) * nrm; gl_Position = vp * model * vec4(pos, 1.0); }\n";
    // Brightness runs from 0.2 on faces turned from the light to 1.0 on one facing it. A top face,
    // normal (0, 1, 0), has a dot product of about 0.85 and so gets 0.2 + 0.8 * 0.85 = 0.88.
    const char* fs =
        "#version 330 core\n"
        "in vec3 n; out vec4 color;\n"
        "void main() { float l = max(dot(normalize(n), normalize(vec3(0.4, 0.8, -0.3))), 0.0);\n"
        "  color = vec4(vec3(0.2 + 0.8 * l), 1.0); }\n";
    program_ = glCreateProgram();
    for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      const GLuint s = glCreateShader(kind);
      glShaderSource(s, 1, &text, nullptr);
      glCompileShader(s);
      glAttachShader(program_, s);
      // This only flags the shader for deletion: it lives on for as long as it is attached to the
      // program.
      glDeleteShader(s);
    }
    glLinkProgram(program_);
    glGenVertexArrays(1, &vao_);
    // Bound before any buffer is set up, as the vertex array records the attribute pointers and
    // the index buffer that follow.
    glBindVertexArray(vao_);
    GLuint buffers[4];
    glGenBuffers(4, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(engine::Vector3)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vector3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->normals.size() * sizeof(engine::Vector3)), mesh->normals.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vector3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    // The element size has to agree with the GL_UNSIGNED_INT that Draw passes.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->triangles.size() * sizeof(unsigned)), mesh->triangles.data(),
                 GL_STATIC_DRAW);
    indices_ = GLsizei(mesh->triangles.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[3]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(models.size() * sizeof(engine::Matrix4x4)), models.data(), GL_STATIC_DRAW);
    // A mat4 attribute takes four locations, one vec4 column each, here 2 to 5. Column c starts 16
    // * c bytes into the matrix, so c = 2 feeds location 4 from offset 32.
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(GLuint(2 + c));
      glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(engine::Matrix4x4),
                            reinterpret_cast<void*>(sizeof(float) * 4 * c));
      // Steps once per instance instead of once per vertex, so all vertices of a cube share its
      // matrix.
      glVertexAttribDivisor(GLuint(2 + c), 1);
    }
    // Unbound so that a later index buffer or attribute call cannot change this vertex array.
    glBindVertexArray(0);
  }

  void Draw(int width, int height, std::vector<engine::Color32>& pixels) {
    // The engine's frame runs in the same context, so the state this draw relies on is set again
    // each time.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Has to come before the clear: with depth writes off, glClear would leave the old depth in
    // place. The scissor test is off above for the same reason, as it would limit the clear to its
    // box.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glClearColor(0.5f, 0.6f, 0.7f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "vp"), 1, GL_FALSE, &vp_[0][0]);
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, indices_, GL_UNSIGNED_INT, nullptr, count_);
    glBindVertexArray(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Sized before the read, since GL writes width * height pixels of four bytes straight into it.
    pixels.resize(size_t(width) * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());  // waits for the frame
  }

 private:
  GLsizei count_ = 0, indices_ = 0;
  // Fixed at construction: if the camera moves afterwards, this side still draws the old view.
  engine::Matrix4x4 vp_;
  GLuint program_ = 0, vao_ = 0;
};

// One run measures all three, frame by frame in turn, so the machine's load falls on each alike.
// engine_over_raw_lit_culled is the fair ratio: the plain GL side shades with the engine's own
// programs, sky, light and shadow map and culls back faces; engine_over_raw keeps the old
// comparison with a plain unshadowed shader.
void BM_TenThousandCubesOverRawGLInstancing(benchmark::State& state) {
  engine::Engine world;
  auto window = OpenOffscreen(state);
  if (!window) return;
  window->Attach();
  auto& r = engine::Renderer::Current();
  std::vector<engine::Matrix4x4> models;
  const Field field = BuildField(&models);
  engine::Camera* cam = field.cam;
  world.Frame(1.0 / 60);
  // Projection times view, in that order: a point is first brought into camera space and then
  // projected.
  RawInstancedCubes raw(models,
                        engine::Matrix4x4(glm::mat4(cam->projectionMatrix()) * glm::mat4(cam->worldToCameraMatrix())));
  RawLitCubes rawLit(models, *cam, *field.sun, *field.material);
  std::vector<engine::Color32> px;
  // An untimed draw, so that first-use costs stay out of the samples. Its pixels are not compared.
  raw.Draw(r.screenWidth(), r.screenHeight(), px);
  // The plain side draws the engine's picture: the share of pixels that differ shows it.
  world.Frame(1.0 / 60);
  const std::vector<engine::Color32> enginePx = r.ReadScreenPixels();
  rawLit.Draw(r.screenWidth(), r.screenHeight(), px);
  size_t differing = 0;
  // A pixel differs when its red, green and blue differences add up to more than 12, which lets
  // small rounding pass: (5, 4, 3) counts as equal, (5, 4, 4) does not. Alpha is left out.
  for (size_t i = 0; i < std::min(px.size(), enginePx.size()); ++i)
    if (std::abs(px[i].r - enginePx[i].r) + std::abs(px[i].g - enginePx[i].g) + std::abs(px[i].b - enginePx[i].b) > 12)
      ++differing;
  state.counters["raw_lit_pixels_differing"] = double(differing) / double(std::max<size_t>(1, px.size()));
  std::vector<double> engineMs, rawMs, rawLitMs;
  for (auto _ : state) {
    auto t0 = Clock::now();
    world.Frame(1.0 / 60);
    // The read-back is part of the timed span because raw.Draw ends in one too; without it the
    // engine's figure could miss GPU work still in flight.
    px = r.ReadScreenPixels();
    auto t1 = Clock::now();
    raw.Draw(r.screenWidth(), r.screenHeight(), px);
    auto t2 = Clock::now();
    rawLit.Draw(r.screenWidth(), r.screenHeight(), px);
    auto t3 = Clock::now();
    // Stored after the last clock reading, so a growing vector adds to none of the three spans.
    engineMs.push_back(Ms(t0, t1));
    rawMs.push_back(Ms(t1, t2));
    rawLitMs.push_back(Ms(t2, t3));
  }
  state.counters["engine_ms"] = Median(engineMs);
  state.counters["raw_gl_ms"] = Median(rawMs);
  state.counters["raw_lit_culled_ms"] = Median(rawLitMs);
  // A ratio of medians, so one slow frame hardly moves it. The floor of 1e-6 ms keeps the division
  // defined.
  state.counters["engine_over_raw"] = Median(engineMs) / std::max(1e-6, Median(rawMs));
  state.counters["engine_over_raw_lit_culled"] = Median(engineMs) / std::max(1e-6, Median(rawLitMs));
  state.counters["drawCalls"] = r.lastFrame().drawCalls;
  // Done while the window still exists: locals go in reverse order, so the window closes before
  // the world is torn down.
  r.UseNullBackend();
}
BENCHMARK(BM_TenThousandCubesOverRawGLInstancing)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Facing away from every cube the picture is the empty scene's: the frame should cost little more
// than the same camera's frame with no cubes at all (facing_away_over_clear_only).
void BM_TenThousandCubesFacingAway(benchmark::State& state) {
  engine::Engine world;
  auto window = OpenOffscreen(state);
  if (!window) return;
  window->Attach();
  auto& r = engine::Renderer::Current();
  Field field = BuildField();
  // Turned right round and tilted up, the camera looks towards negative z, while all the cubes lie
  // at z = 0 or beyond.
  field.cam->transform()->SetEulerAngles({-35, 180, 0});
  auto frameMs = [&] {
    const auto t0 = Clock::now();
    world.Frame(1.0 / 60);
    auto px = r.ReadScreenPixels();
    benchmark::DoNotOptimize(px.data());
    return Ms(t0, Clock::now());
  };
  // Rounds of each in turn, so a change in the machine's load falls on both alike.
  std::vector<double> awayMs, clearMs;
  for (auto _ : state) {
    // The first round uses the cubes from BuildField; later rounds find the list empty, because
    // each round ends by destroying them.
    if (field.cubes.empty())
      for (int i = 0; i < kCubes; ++i) {
        auto* go = engine::CreatePrimitive("Cube", field.material);
        go->transform()->SetPosition(CubeAt(i));
        field.cubes.push_back(go);
      }
    // Takes the cost of the newly made cubes before the timed frames start.
    world.Frame(1.0 / 60);
    for (int i = 0; i < 12; ++i) awayMs.push_back(frameMs());
    // Read before the cubes go, so the counts belong to the facing-away frames.
    state.counters["drawCalls"] = r.lastFrame().drawCalls;
    state.counters["shadowCasters"] = r.lastFrame().shadowCasters;
    for (auto* go : field.cubes) engine::Object::DestroyImmediate(go);
    field.cubes.clear();
    // Likewise keeps the clean-up after the destruction out of the empty scene's samples.
    world.Frame(1.0 / 60);
    for (int i = 0; i < 12; ++i) clearMs.push_back(frameMs());
  }
  state.counters["facing_away_ms"] = Median(awayMs);
  state.counters["clear_only_ms"] = Median(clearMs);
  state.counters["facing_away_over_clear_only"] = Median(awayMs) / std::max(1e-6, Median(clearMs));
  r.UseNullBackend();
}
// Eight rounds of 12 give 96 samples a side. The benchmark's own time includes rebuilding the
// cubes, so the counters are the figures to read.
BENCHMARK(BM_TenThousandCubesFacingAway)->Unit(benchmark::kMillisecond)->Iterations(8);

// A machine of 10,648 blocks (22 x 22 x 22) drawn as separate cubes, then as one merge group.
void BM_SolidMachineMergedOverSeparate(benchmark::State& state) {
  engine::Engine world;
  auto window = OpenOffscreen(state);
  if (!window) return;
  window->Attach();
  auto& r = engine::Renderer::Current();
  auto* cam = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  cam->transform()->SetPosition({11, 30, -30});
  cam->transform()->SetEulerAngles({35, 0, 0});
  engine::GameObject::Create("sun")->AddComponent<engine::Light>()->transform()->SetEulerAngles({50, 30, 0});
  auto mat = std::make_shared<engine::Material>();
  std::vector<engine::RenderComponent*> blocks;
  for (int x = 0; x < 22; ++x)
    for (int y = 0; y < 22; ++y)
      for (int z = 0; z < 22; ++z) {
        auto* go = engine::CreatePrimitive("Cube", mat);
        go->transform()->SetPosition({float(x), float(y), float(z)});
        blocks.push_back(go->GetComponent<engine::MeshRenderer>());
      }
  auto frameMs = [&] {
    std::vector<double> ms;
    for (int i = 0; i < 8; ++i) {
      const auto t0 = Clock::now();
      world.Frame(1.0 / 60);
      auto px = r.ReadScreenPixels();
      benchmark::DoNotOptimize(px.data());
      ms.push_back(Ms(t0, Clock::now()));
    }
    return Median(ms);
  };
  // Overwritten each round, so the counters show the last one.
  double separate = 0, merged = 0;
  for (auto _ : state) {
    world.Frame(1.0 / 60);
    separate = frameMs();
    const int group = r.CreateMergeGroup();
    for (auto* b : blocks) r.AddToMergeGroup(group, b);
    world.Frame(1.0 / 60);  // builds the merged mesh
    merged = frameMs();
    // Splits the blocks up again, so that the next round's first half measures separate cubes.
    r.DestroyMergeGroup(group);
  }
  state.counters["separate_ms"] = separate;
  state.counters["merged_ms"] = merged;
  state.counters["separate_over_merged"] = separate / std::max(1e-6, merged);
  r.UseNullBackend();
}
BENCHMARK(BM_SolidMachineMergedOverSeparate)->Unit(benchmark::kMillisecond)->Iterations(2);

// Headless: the frame is the draw collection alone (the null backend draws nothing).
void BM_DrawCollectionPerCube(benchmark::State& state) {
  engine::Engine world;
  engine::Renderer::Current();
  // The returned Field can be dropped, since the objects stay in the world.
  BuildField();
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  // Inverted, the rate becomes seconds per cube: a 500 us frame over 10,000 cubes gives 5e-8, or
  // 50 ns.
  state.counters["ns_per_cube"] =
      benchmark::Counter(double(kCubes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawCollectionPerCube)->Unit(benchmark::kMicrosecond);

}  // namespace
