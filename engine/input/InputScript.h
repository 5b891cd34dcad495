#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A timeline of input events by frame, for tests and `--script FILE` runs. Frame 0 is the first
// frame read after the script is set.
class InputScript {
 public:
  // The last frame a script line may name, so that a frame plus a tap length cannot overflow.
  static constexpr int kMaxFrame = 1'000'000'000;

  // Builders add at the frame chosen by At().
  InputScript& At(int frame) {
    cursor_ = frame;
    return *this;
  }
  InputScript& KeyDown(KeyCode k);
  InputScript& KeyUp(KeyCode k);
  // Down at the current frame, up `frames` later.
  InputScript& Tap(KeyCode k, int frames = 1);
  InputScript& MouseMove(Vector2 position);
  InputScript& MouseMotion(Vector2 delta);
  InputScript& MouseDown(int button) { return KeyDown(KeyCode(int(KeyCode::Mouse0) + button)); }
  InputScript& MouseUp(int button) { return KeyUp(KeyCode(int(KeyCode::Mouse0) + button)); }
  InputScript& Scroll(float steps);
  InputScript& TouchDown(int finger, Vector2 position);
  InputScript& TouchMove(int finger, Vector2 position);
  InputScript& TouchUp(int finger, Vector2 position);
  InputScript& Text(std::string text);
  InputScript& KitDown(std::string control);
  InputScript& KitUp(std::string control);
  InputScript& KitAxes(std::string control, Vector2 axes);
  InputScript& Quit();
  InputScript& Add(int frame, InputEvent e);

  // One command a line: "<frame> <command> <args>", '#' starts a comment. Commands: keydown KEY,
  // keyup KEY, tap KEY [FRAMES], mouse X Y, motion DX DY, mousedown B, mouseup B, scroll STEPS,
  // touchdown ID X Y, touchmove ID X Y, touchup ID X Y, text WORD, kitdown NAME, kitup NAME,
  // kitaxes NAME X Y, quit. KEY is a key name ("space", "left shift") or its enum name.
  // Long scripts read better with these: a frame "+N" is N frames after the line before;
  // "step NAME" (no frame) names the frame of the line before, so a test can look there;
  // "click [X Y]" moves the mouse there (without a place it stays) and clicks the left button; "turn DX DY FRAMES"
  // spreads a mouse motion evenly over FRAMES frames, to aim without a wall of motion lines; "wait" sends nothing and
  // only gives the next lines their frame. Returns false with `error` naming the line when a line cannot be read.
  bool Parse(const std::string& text, std::string* error = nullptr);
  bool LoadFile(const std::string& path, std::string* error = nullptr);

  void Rewind() { frame_ = 0; }
  // Appends this frame's events and moves to the next frame.
  void Emit(std::vector<InputEvent>& out);
  bool finished() const;
  int lastFrame() const;
  size_t size() const { return entries_.size(); }
  // The frame a "step NAME" line named, -1 for a name the script does not hold.
  int StepFrame(const std::string& name) const;
  // Step names in script order.
  std::vector<std::string> StepNames() const;

 private:
  struct Entry {
    int frame;
    InputEvent event;
  };
  struct Named {
    std::string name;
    int frame;
  };
  std::vector<Entry> entries_;
  std::vector<Named> steps_;
  int cursor_ = 0;
  int frame_ = 0;
};

}  // namespace engine
