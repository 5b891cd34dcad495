// The game: parses the command line and runs the frame loop.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/KitView.h"
#include "game/content/BundleContent.h"
#include "game/content/GameContent.h"
#include "game/multiplayer/AddressSettings.h"
#include "game/multiplayer/KeyringSecretStore.h"
#include "server/host/EmbeddedServer.h"

namespace {

// Set by SIGINT/SIGTERM; the frame loop ends at the next frame and shuts down as after a quit.
volatile std::sig_atomic_t gStopSignal = 0;
// Keeps the signal's number and not just a flag: any non-zero value ends the frame loop, and the
// message after the loop uses the number to name the signal.
void OnStopSignal(int signal) { gStopSignal = signal; }

// The defaults mean "not given": an empty string for the texts, and -1 frames for a run without a
// limit.
struct Options {
  bool headless = false;
  bool offscreen = false;
  bool mobile = false;
  long frames = -1;
  std::string dataDir;
  std::string screenshot;
  std::string script;
  std::string scene;
  std::string buildContent;
  std::string server;
};

void PrintHelp() {
  std::puts(
      "Usage: tinker [options]\n"
      "  --help          show this help and exit\n"
      "  --headless      run without a window or sound (also chosen when there is no display)\n"
      "  --frames N      quit after N frames\n"
      "  --offscreen     draw the real frame without a display (for screenshots)\n"
      "  --screenshot P  write the last frame as a PNG to P (with --frames N: frame N)\n"
      "  --script FILE   feed input from a script of timed key, mouse and touch events\n"
      "  --mobile        use the touch layout; the mouse acts as a finger\n"
      "  --data DIR      keep saves, blueprints and preferences in DIR\n"
      "  --scene NAME    start in a registered scene instead of the title\n"
      "  --server HOST[:PORT[:CHATPORT]]  play online on that server (default ports 41050, chat PORT+1)\n"
      "  --build-content DIR  write the forest content bundle and its manifest into DIR and exit");
}

// Returns false when the program should exit at once, with exitCode set to 0 after help and 2
// after a mistake. On true, exitCode is left as it was.
bool ParseArgs(int argc, char** argv, Options& o, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and moves i past it. On null the message is printed and
    // exitCode set, so callers just return false.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tinker: %s needs %s\n", a.c_str(), what);
        exitCode = 2;
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      PrintHelp();
      exitCode = 0;
      return false;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const char* v = next("a number");
      if (!v) return false;
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
      // make a good number look bad.
      errno = 0;
      o.frames = std::strtol(v, &end, 10);
      // Refusing negative numbers also keeps -1, the mark for no limit, from being given by hand.
      // 0 is allowed and runs no frame.
      if (!end || *end || end == v || errno == ERANGE || o.frames < 0) {
        std::fprintf(stderr, "tinker: --frames needs a number of frames, not \"%s\"\n", v);
        exitCode = 2;
        return false;
      }
    } else if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--mobile") {
      o.mobile = true;
    } else if (a == "--screenshot") {
      const char* v = next("a file name");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--script") {
      const char* v = next("a file name");
      if (!v) return false;
      o.script = v;
    } else if (a == "--scene") {
      const char* v = next("a scene name");
      if (!v) return false;
      o.scene = v;
    } else if (a == "--build-content") {
      const char* v = next("a folder");
      if (!v) return false;
      o.buildContent = v;
    } else if (a == "--server") {
      const char* v = next("a server address");
      if (!v) return false;
      engine::ServerAddress address;
      // Parsed here only to refuse a bad address early. The result is dropped; main hands the text
      // itself to the address settings.
      if (!game::AddressSettings::ParseServer(v, address)) {
        std::fprintf(stderr, "tinker: --server needs HOST[:PORT[:CHATPORT]], not \"%s\"\n", v);
        exitCode = 2;
        return false;
      }
      o.server = v;
    } else if (a == "--data") {
      const char* v = next("a folder");
      if (!v) return false;
      o.dataDir = v;
    } else {
      std::fprintf(stderr, "tinker: unknown option \"%s\" (see --help)\n", a.c_str());
      exitCode = 2;
      return false;
    }
  }
  // Checked after the loop, so the order of the options does not matter. Adding --offscreen makes
  // the pair valid, because main then turns headless off.
  if (!o.screenshot.empty() && o.headless && !o.offscreen) {
    std::fprintf(stderr,
                 "tinker: --headless draws nothing to take a screenshot of; use --offscreen --screenshot %s instead\n",
                 o.screenshot.c_str());
    exitCode = 2;
    return false;
  }
  if (!o.screenshot.empty() && o.frames == 0) {
    std::fprintf(stderr, "tinker: --frames 0 draws no frame to take a screenshot of; use --frames 1 or more\n");
    exitCode = 2;
    return false;
  }
  return true;
}

// What the window shows while the game has no scene of its own: ground, blocks, a wire, a label.
void BuildTestScene() {
  using namespace engine;
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.72f, 0.8f, 0.88f, 1.f);
  RenderSettings::fogDensity = 0.02f;
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  // The same colour as the fog, so that distant ground fades into the background without a visible
  // edge.
  cam->backgroundColor = RenderSettings::fogColor;
  camGo->transform()->SetPosition({0, 3.5f, -8});
  camGo->transform()->SetEulerAngles({18, 0, 0});
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->intensity = 1.1f;
  sun->shadows = LightShadows::Soft;
  auto ground = std::make_shared<Material>();
  ground->SetColor(Color(0.45f, 0.6f, 0.4f, 1.f));
  CreatePrimitive("Plane", ground)->transform()->SetLocalScale({4, 1, 4});
  struct Block {
    const char* shape;
    Vector3 at;
    Color color;
  };
  // The green corner is centred one unit above the blue cube, at 1.5 over 0.5, so it stands on top
  // of it.
  const Block blocks[] = {
      {"Cube", {-2, 0.5f, 0}, Color(0.9f, 0.25f, 0.2f)},    {"Cube", {-1, 0.5f, 0}, Color(0.9f, 0.25f, 0.2f)},
      {"Wedge", {0, 0.5f, 0}, Color(0.95f, 0.8f, 0.2f)},    {"Cube", {1.5f, 0.5f, 1}, Color(0.2f, 0.45f, 0.9f)},
      {"Corner", {1.5f, 1.5f, 1}, Color(0.2f, 0.8f, 0.5f)}, {"Cylinder", {3, 1, -0.5f}, Color(0.8f, 0.8f, 0.85f)}};
  for (auto& b : blocks) {
    // A material for each block: with a shared one, the last SetColor would colour them all.
    auto m = std::make_shared<Material>();
    m->SetColor(b.color);
    CreatePrimitive(b.shape, m)->transform()->SetPosition(b.at);
  }
  auto* wire = GameObject::Create("Wire")->AddComponent<LineRenderer>();
  wire->SetPositions({{-2, 1, 0}, {-0.5f, 2.2f, 0.2f}, {1.5f, 1, 1}});
  wire->startWidth = wire->endWidth = 0.06f;
  wire->startColor = Color(1, 0.9f, 0.1f);
  wire->endColor = Color(1, 0.3f, 0.1f);
  auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
  label->text = "TINKER";
  label->color = Color(0.1f, 0.1f, 0.15f);
  label->characterSize = 0.6f;
  label->transform()->SetPosition({0, 3.2f, 1.5f});
}

// The phone layout's on-screen controls over the scene; a stand-in layout while no scene gives one.
void ShowControlsKit() {
  using namespace engine;
  ControlsKit& kit = ControlsKit::Current();
  // Controls that a scene has already added are kept; the layout below is built only for an empty
  // kit.
  if (kit.controls().empty()) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Sizes follow the height alone, so a wider screen does not stretch the controls. At 1280x720
    // the stick is 216 pixels wide, a button 108 and the margin 43.2.
    const float side = h * 0.3f, button = h * 0.15f, margin = h * 0.06f;
    auto place = [](KitControl& c, float x, float y, float cw, float ch) {
      c.areaX = x, c.areaY = y, c.areaWidth = cw, c.areaHeight = ch;
    };
    KitControl& stick = kit.Add("Move Joystick", KitControlType::Joystick);
    stick.horizontalAxisName = "Horizontal";
    stick.verticalAxisName = "Vertical";
    place(stick, margin, margin, side, side);
    place(kit.Add("Look Touchpad", KitControlType::Touchpad), w * 0.5f, h * 0.35f, w * 0.45f - margin, h * 0.55f);
    place(kit.Add("Jump", KitControlType::Button), w - margin - button, margin, button, button);
    // One button and one margin further in than Jump. At 1280x720 it spans 977.6 to 1085.6 and
    // Jump starts at 1128.8, which leaves one margin between them.
    place(kit.Add("Action", KitControlType::Button), w - 2.f * (margin + button), margin, button, button);
    place(kit.Add("Pause", KitControlType::Button), w - margin - button * 0.6f, h - margin - button * 0.6f,
          button * 0.6f, button * 0.6f);
  }
  KitView::Create();
}

// Saves the pixels the renderer holds from the last captured frame, so it needs captureFrames to
// have been on for that frame and must run before main removes the backend. False means the file
// could not be opened, the image could not be encoded or the write failed.
bool WriteScreenshot(const std::string& path) {
  auto& r = engine::Renderer::Current();
  engine::Texture2D shot(r.screenWidth(), r.screenHeight());
  shot.SetPixels32(r.ReadScreenPixels());
  const auto png = shot.EncodeToPNG();
  std::ofstream out(path, std::ios::binary);
  if (!out || png.empty()) return false;
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!ParseArgs(argc, argv, options, exitCode)) return exitCode;
  if (!options.buildContent.empty()) {
    std::string error;
    if (!game::BundleContent::BuildForestBundle(options.buildContent, &error)) {
      std::fprintf(stderr, "tinker: cannot build the content bundle: %s\n", error.c_str());
      return 1;
    }
    std::printf("tinker: wrote %s/forest and %s/forest.manifest\n", options.buildContent.c_str(),
                options.buildContent.c_str());
    return 0;
  }
  // The window's own events report a quit; headless and offscreen runs have none, so signals are
  // caught here for every mode (SDL leaves handlers that are already set alone).
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // With neither an X11 nor a Wayland display named in the environment, no window can be expected.
  // A mode the user has already chosen is left alone.
  if (!options.headless && !options.offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    if (!options.screenshot.empty()) {
      // A screenshot needs a real frame: draw it offscreen rather than writing a blank image.
      std::fprintf(stderr, "tinker: no display found, drawing offscreen for the screenshot\n");
      options.offscreen = true;
    } else {
      std::fprintf(stderr,
                   "tinker: no display found, running headless (nothing is shown).\n"
                   "tinker: for a picture run: tinker --offscreen --frames 60 --screenshot shot.png\n");
      options.headless = true;
    }
  }
  // Offscreen wins when both are given, since it has to draw.
  if (options.offscreen) options.headless = false;
  // Selects OpenAL Soft's silent output. The final 0 keeps a value the user has already set, and
  // the variable has to be in place before the library reads it.
  if (options.headless) setenv("ALSOFT_DRIVERS", "null", 0);
  // Has to come before the address settings are loaded further down, as they are read from the
  // data folder.
  if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
  if (options.mobile) engine::Platform::SetPlatform(engine::RuntimePlatform::Phone);

  engine::Engine engine;
  engine.headless = options.headless;
  auto& input = engine::InputSystem::Current();
  input.simulateTouchWithMouse = options.mobile;
  engine::Renderer::Current();
  if (!options.script.empty()) {
    auto script = std::make_shared<engine::InputScript>();
    std::string error;
    if (!script->LoadFile(options.script, &error)) {
      std::fprintf(stderr, "tinker: %s\n", error.c_str());
      return 2;
    }
    input.SetScript(script);
  }
  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    engine::Window::Options wo;
    wo.offscreen = options.offscreen;
    // An offscreen run has no display refresh to wait for.
    wo.vsync = options.offscreen ? 0 : engine::QualitySettings::vSyncCount;
    wo.msaa = engine::QualitySettings::antiAliasing;
    std::string error;
    window = engine::Window::Open(wo, &error);
    // Without a window a screenshot is impossible, so that is an error; any other run goes on
    // headless. Both flags are then changed, because the loop below reads the one in options and
    // the engine has its own.
    if (!window && !options.screenshot.empty()) {
      std::fprintf(stderr, "tinker: %s; cannot take the screenshot without a drawn frame\n", error.c_str());
      return 1;
    }
    if (!window) {
      std::fprintf(stderr, "tinker: %s; running headless\n", error.c_str());
      options.headless = true;
      engine.headless = true;
    } else {
      auto* gl = window->Attach();
      // Without --frames nobody knows which frame will be the last, so every frame is captured.
      // With --frames the loop switches capture on for the last one only.
      gl->captureFrames = !options.screenshot.empty() && options.frames < 0;
    }
  }
  // Comes before the scene lookups below, which can find only what is registered by then.
  game::RegisterGameContent();
  // The player's own addresses replace the built-in ones: the data folder's file, then --server.
  game::AddressSettings addresses = game::AddressSettings::Load();
  // Placed between Load and Apply, so the command line overrides the file before the addresses
  // take effect.
  if (!options.server.empty()) addresses.server = options.server;
  addresses.Apply();
  game::SecretStore::Set(
      std::make_unique<game::KeyringSecretStore>(std::vector<std::string>{game::RoomPasswordStore::kSecretKey}));
  // The title scene is build index 0; an empty one stands in until the game registers its own.
  if (!engine::SceneRegistry::Find(0)) engine::SceneRegistry::Register("Menu", 0, [] {});
  if (!options.scene.empty()) {
    if (!engine::SceneRegistry::Find(options.scene)) {
      std::fprintf(stderr, "tinker: no scene \"%s\"\n", options.scene.c_str());
      return 2;
    }
    engine::SceneManager::LoadScene(options.scene);
  } else {
    engine::SceneManager::LoadScene(0);
  }
  // Asked after the scene has loaded, so the test objects appear only when that scene brought no
  // main camera. The controls follow for the same reason: they look at what the scene has set up.
  if (!engine::Camera::main()) BuildTestScene();
  if (options.mobile) ShowControlsKit();

  if (options.headless && options.frames < 0)
    std::fprintf(stderr, "tinker: running headless until stopped (Ctrl+C or SIGTERM)\n");

  using Clock = std::chrono::steady_clock;
  engine::FrameClock frameClock;
  // Headless and offscreen runs advance by this fixed step instead of the real clock, so frame N
  // falls at the same game time on a fast or slow machine: --frames 60 is one second of play.
  const double headlessFrame = 1.0 / 60.0;
  // Null when no GL backend is attached, as in a headless run; the loop tests it before use.
  auto* gl = dynamic_cast<engine::GLBackend*>(engine::Renderer::Current().backend());
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    // A quit asked for by the game, the input or a signal is noticed between frames, so a frame
    // that has begun is finished.
    if (engine.quitting || input.quitRequested || gStopSignal) break;
    double dt = headlessFrame;
    if (!options.headless && !options.offscreen)
      dt = frameClock.Tick(std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
    // Only the frame that is written is read back: encoding every frame would cost too much.
    if (gl && !options.screenshot.empty() && options.frames >= 0) gl->captureFrames = frame + 1 == options.frames;
    engine.Frame(dt);
    // An endless headless run pauses so that it does not keep a processor core busy. With a frame
    // count it runs as fast as it can.
    if (options.headless && options.frames < 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(headlessFrame));
  }
  if (gStopSignal)
    std::fprintf(stderr, "tinker: %s received, stopping\n", gStopSignal == SIGINT ? "SIGINT" : "SIGTERM");
  int rc = 0;
  // Written while the renderer still has its backend. A stop by signal skips the picture, and a
  // failed write changes only the exit status, so the shutdown below still runs.
  if (!options.screenshot.empty() && !gStopSignal) {
    if (WriteScreenshot(options.screenshot)) {
      std::printf("tinker: wrote %s\n", options.screenshot.c_str());
    } else {
      std::fprintf(stderr, "tinker: could not write %s\n", options.screenshot.c_str());
      rc = 1;
    }
  }
  engine.NotifyQuit();
  // A room server started in-process for online play ends with the game.
  server::EmbeddedServer::Stop();
  // The backend came from the window, so it is taken from the renderer before the window is
  // destroyed. Swapping the two lines would leave the renderer with a backend whose window is
  // gone.
  engine::Renderer::Current().SetBackend(nullptr);
  window.reset();
  return rc;
}
