/*
 * Exercises cameras, materials, particles, lines and render targets, mostly through the figures
 * the renderer keeps about its last frame. A test builds objects in the fixture's world, calls
 * Step for one frame and reads lastFrame, whose counts cover that frame alone. The tests on seeds
 * and bursts drive their particle systems by hand with Emit and Simulate instead, so the outcome
 * follows from the seeds and step sizes they pass.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class RenderTest : public testing_support::TestWorld {
 protected:
  Camera* MakeCamera(const char* name = "Main Camera") {
    auto* go = GameObject::Create(name);
    go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
  }
};

// Sends world points to the screen and back in both projections. Screen z carries the distance
// ahead of the camera, and ScreenToWorldPoint needs it to undo the projection.
TEST_F(RenderTest, CameraProjectionRoundTrips) {
  Renderer::Current().SetScreenSize(800, 600);
  auto* cam = MakeCamera();
  cam->transform()->SetPosition({1, 2, -10});
  cam->transform()->SetEulerAngles({15, 30, 0});
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vector3 world : {Vector3(0, 0, 0), Vector3(3, -1, 5), Vector3(-2, 4, 1)}) {
      const Vector3 s = cam->WorldToScreenPoint(world);
      const Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(Vector3::Distance(back, world), 0.f, 1e-3f) << ortho;
      const Ray ray = cam->ScreenPointToRay(s);
      // The point lies on the ray through its screen position.
      const Vector3 toPoint = world - ray.origin;
      // With a unit direction, the length of the cross product is the point's distance from the
      // ray. The tolerance grows with range: a point 10 units away may be off by 0.02.
      EXPECT_NEAR(Vector3::Cross(ray.direction, toPoint).magnitude(), 0.f, 2e-3f * toPoint.magnitude());
    }
  }
  cam->orthographic = false;
  // A point straight ahead is the centre of the screen at its distance.
  const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.f;
  const Vector3 s = cam->WorldToScreenPoint(ahead);
  // Half of the 800 by 600 screen is (400, 300), and z gives back the 7 units ahead.
  EXPECT_NEAR(s.x, 400.f, 1e-2f);
  EXPECT_NEAR(s.y, 300.f, 1e-2f);
  EXPECT_NEAR(s.z, 7.f, 1e-4f);
  // Viewport coordinates run from 0 to 1 across the picture, so (0.5, 0.5) is its centre; a dot
  // product of 1 means that both unit directions agree.
  const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  EXPECT_NEAR(Vector3::Dot(centre.direction, cam->transform()->forward()), 1.f, 1e-5f);
  // A disabled camera still converts.
  cam->SetEnabled(false);
  EXPECT_NEAR(Vector3::Distance(cam->ScreenToWorldPoint(s), ahead), 0.f, 1e-3f);
  // Camera::main passes over a disabled camera, and this world has no other, so it gives null
  // until the camera is enabled again.
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), cam);
}

// Renderers given one material read and show the same object. The first call to material() makes a
// private copy for that renderer alone, and writes to the copy reach neither the original nor the
// other renderer.
TEST_F(RenderTest, MaterialIsSharedUntilWrittenThroughTheRenderer) {
  auto shared = std::make_shared<Material>();
  shared->SetColor(Color::red);
  auto* a = CreatePrimitive("Cube", shared)->GetComponent<MeshRenderer>();
  auto* b = CreatePrimitive("Cube", shared)->GetComponent<MeshRenderer>();
  shared->SetColor("_BaseColor", Color::green);  // same colour as "_Color"
  EXPECT_EQ(a->sharedMaterial()->color(), Color::green);
  EXPECT_FALSE(a->hasOwnMaterial());

  auto own = a->material();
  own->SetColor(Color::blue);
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);  // the copy is made once
  EXPECT_EQ(b->sharedMaterial()->color(), Color::green);
  EXPECT_EQ(shared->color(), Color::green);
  EXPECT_EQ(own->name(), shared->name() + " (Instance)");

  // The offset can be set on a slot that holds no texture. It leaves the scale at (1, 1) and,
  // being written to the copy, adds no property to the shared material.
  own->SetTextureOffset("_MainTex", {0.5f, 0.25f});
  EXPECT_EQ(own->mainTextureScale(), Vector2(1, 1));
  EXPECT_EQ(own->mainTextureOffset(), Vector2(0.5f, 0.25f));
  EXPECT_FALSE(shared->HasProperty("_MainTex"));
}

TEST_F(RenderTest, NullRendererRecordsDrawsLinesParticlesAndLabels) {
  // Set before the frame runs, since the CountDraws checks below look up single draws by object
  // name.
  Renderer::Current().recordDraws = true;
  auto* cam = MakeCamera();
  cam->transform()->SetPosition({0, 2, -10});
  auto mat = std::make_shared<Material>();
  for (int i = 0; i < 5; ++i) CreatePrimitive("Cube", mat)->transform()->SetPosition({float(i), 0, 0});
  auto* hidden = CreatePrimitive("Sphere");
  hidden->SetName("hidden");
  // There are two ways to keep an object out of the picture, an inactive object here and a
  // disabled renderer on an active object below; neither may be counted as a draw.
  hidden->SetActive(false);
  auto* off = CreatePrimitive("Sphere");
  off->SetName("off");
  off->GetComponent<MeshRenderer>()->SetEnabled(false);

  auto* wire = GameObject::Create("wire")->AddComponent<LineRenderer>();
  wire->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
  ps->useAutoRandomSeed = false;
  ps->emission.rateOverTime = 50.f;  // one a frame at 0.02 s
  ps->emission.bursts.push_back({0.f, 10});
  ps->main.startLifetime = 10.f;
  auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
  label->text = "Engine";
  DebugDraw::DrawLine({0, 0, 0}, {0, 1, 0}, Color::red);

  Step();
  const auto& f = Renderer::Current().lastFrame();
  EXPECT_EQ(f.cameras, 1);
  EXPECT_EQ(f.CountDraws("Cube"), 5);
  EXPECT_EQ(f.CountDraws("hidden"), 0);
  EXPECT_EQ(f.CountDraws("off"), 0);
  EXPECT_EQ(f.lineRenderers, 1);
  EXPECT_EQ(f.linePoints, 3);
  EXPECT_EQ(f.particleSystems, 1);
  // The burst at time zero gives 10 and the rate adds 50 * 0.02 = 1. The next frame adds one more
  // for 12, as a lifetime of 10 s lets none die in between.
  EXPECT_EQ(f.particles, 11);
  EXPECT_EQ(f.texts, std::vector<std::string>{"Engine"});
  EXPECT_EQ(f.debugLines, 1);
  // Five cubes of one mesh and material: one instanced call, plus line, particles, label and debug lines.
  EXPECT_EQ(f.drawCalls, 5);
  Renderer::Current().instancing = false;
  Step();
  EXPECT_EQ(Renderer::Current().lastFrame().debugLines, 0);  // lasted one frame
  // Without instancing each cube costs its own call, and the debug line is gone: 5 cubes, line,
  // particles and label make 8.
  EXPECT_EQ(Renderer::Current().lastFrame().drawCalls, 8);
  EXPECT_EQ(Renderer::Current().lastFrame().particles, 12);
  // Passing true also clears the living particles, so the count falls to 0 long before their
  // lifetimes run out.
  ps->Stop(true);
  Step();
  EXPECT_EQ(Renderer::Current().lastFrame().particles, 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderTest, ParticlesWithOneSeedRepeat) {
  // Builds a new system on each call, so two runs have nothing in common but the seed. Start
  // speeds are drawn between 1 and 5, and the z positions after half a second show which numbers
  // were drawn.
  auto run = [](uint32_t seed) {
    auto* ps = GameObject::Create("p")->AddComponent<ParticleSystem>();
    ps->useAutoRandomSeed = false;
    ps->randomSeed = seed;
    ps->main.startSpeed = MinMax(1.f, 5.f);
    // Stopped and cleared first, so that Play starts afresh with the seed just set.
    ps->Stop(true);
    ps->Play();
    ps->Emit(3);
    ps->Simulate(0.5f);
    std::vector<float> xs;
    for (auto& p : ps->particles()) xs.push_back(p.position.z);
    return xs;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// Compares two systems given seed 7: one stopped and cleared before its first play, the other
// auto-seeded and already run to its end. Both must then emit the same three velocities.
TEST_F(RenderTest, SeedSetAfterAPlayThatEndedAppliesToTheNextPlay) {
  auto sample = [](ParticleSystem* ps) {
    // Velocities are read straight after Emit, so the drawn start speeds show without any
    // simulation step.
    ps->Emit(3);
    std::vector<float> zs;
    for (auto& p : ps->particles()) zs.push_back(p.velocity.z);
    return zs;
  };
  auto setUp = [](ParticleSystem* ps) {
    ps->main.startSpeed = MinMax(1.f, 5.f);
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    // With no emission over time, the particles sampled are just the three from Emit.
    ps->emission.rateOverTime = 0.f;
  };
  auto* fresh = GameObject::Create("fresh")->AddComponent<ParticleSystem>();
  setUp(fresh);
  fresh->Stop(true);
  fresh->useAutoRandomSeed = false;
  fresh->randomSeed = 7;
  fresh->Play();
  const auto expected = sample(fresh);

  // Auto-seeded, played to its end, then given the sender's seed, as a replicated effect is.
  auto* ps = GameObject::Create("synced")->AddComponent<ParticleSystem>();
  setUp(ps);
  // One second is twice the duration, so the system, which does not loop, ends by itself. The
  // ASSERT guards this, because the comparison is about a play that has already ended.
  ps->Simulate(1.f);
  ASSERT_FALSE(ps->isPlaying());
  ps->Clear();
  ps->useAutoRandomSeed = false;
  ps->randomSeed = 7;
  ps->Play();
  EXPECT_EQ(sample(ps), expected);
}

TEST_F(RenderTest, LoopingBurstsFireOncePerCycleIncludingTimeZero) {
  // One-second cycles; steps that rarely land on a cycle's start, and one step spanning cycles.
  struct Case {
    float burstTime, step;
    int steps, expected;
  };
  // Each row gives the burst time, the step length, the number of steps and the bursts expected.
  // In the fourth row 15 steps of 0.25 s reach 3.75 s, and every fourth step ends exactly on a
  // cycle boundary, where a burst at time zero must fire once, neither twice nor not at all.
  const Case cases[] = {{0.f, 0.3f, 13, 4},   // bursts at 0, 1, 2, 3 within 3.9 s
                        {0.5f, 0.3f, 13, 4},  // 0.5 .. 3.5
                        {1.f, 0.3f, 13, 3},   // at each cycle's end: 1, 2, 3
                        {0.f, 0.25f, 15, 4},  // the clock lands exactly on the wrap
                        {0.f, 2.6f, 1, 3}};   // one long step: 0, 1, 2
  for (const Case& c : cases) {
    auto* ps = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    ps->main.duration = 1.f;
    // Each burst emits one particle, and 100 s outlasts the longest run of 3.9 s, so the particle
    // count equals the number of bursts fired.
    ps->main.startLifetime = 100.f;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{c.burstTime, 1}};
    ps->Stop(true);
    ps->Play();
    for (int i = 0; i < c.steps; ++i) ps->Simulate(c.step);
    EXPECT_EQ(ps->particleCount(), c.expected) << "burst at " << c.burstTime << ", step " << c.step;
  }
}

TEST_F(RenderTest, StackedOverlayAndRenderTextureTargets) {
  auto* base = MakeCamera();
  base->clearFlags = CameraClearFlags::SolidColor;
  base->backgroundColor = Color(1, 0, 0, 1);
  auto* overlay = GameObject::Create("ui cam")->AddComponent<Camera>();
  overlay->renderType = CameraRenderType::Overlay;
  // The overlay camera is drawn as part of the base camera's stack and still counts as a camera of
  // its own, which gives 3 with the one that fills the texture.
  base->cameraStack.push_back(overlay);
  auto* tv = GameObject::Create("tv cam")->AddComponent<Camera>();
  tv->clearFlags = CameraClearFlags::SolidColor;
  tv->backgroundColor = Color(0, 0, 1, 1);
  auto rt = std::make_shared<RenderTexture>(16, 8);
  tv->SetTargetTexture(rt);
  Step();
  EXPECT_EQ(Renderer::Current().lastFrame().cameras, 3);
  EXPECT_EQ(rt->ReadPixels()[0], Color32(0, 0, 255, 255));
  // A camera with a target takes its pixel size from the texture, 16 wide here, and not from the
  // screen.
  EXPECT_EQ(tv->pixelWidth(), 16);
  // Still the red of the base camera: the overlay on top does not clear it, and the blue of the
  // other camera goes into its texture alone.
  EXPECT_EQ(Renderer::Current().ReadScreenPixels()[0], Color32(255, 0, 0, 255));
  auto png = rt->ToTexture2D()->EncodeToPNG();
  EXPECT_FALSE(png.empty());
  EXPECT_FALSE(Base64Encode(png).empty());
  // An overlay camera outside any stack is not drawn on its own.
  base->cameraStack.clear();
  Step();
  EXPECT_EQ(Renderer::Current().lastFrame().cameras, 2);
}
