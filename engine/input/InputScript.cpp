/*
 * Builds a timeline of input events and plays it back one frame at a time. Builder calls and the
 * text commands read by Parse both end in Add, which keeps entries_ sorted by frame. Two positions
 * are kept apart: cursor_ is the frame being written, set by At, and frame_ is the frame being
 * played, moved on by Emit. A caller fills the script first, then calls Emit once per frame until
 * finished reports true. Step names are labels for frames and send no events.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

namespace engine {

using T = InputEvent::Type;

// The upper bound lands after the entries already at this frame, so events of one frame play in
// the order they were added. With entries at frames 5 and 7, adding at 5 goes between them.
// finished and lastFrame rely on this order, since they look only at the last entry.
InputScript& InputScript::Add(int frame, InputEvent e) {
  Entry en{frame, std::move(e)};
  // Keep frames ordered and events of one frame in the order given.
  auto it =
      std::upper_bound(entries_.begin(), entries_.end(), frame, [](int f, const Entry& x) { return f < x.frame; });
  entries_.insert(it, std::move(en));
  return *this;
}

InputScript& InputScript::KeyDown(KeyCode k) { return Add(cursor_, {T::KeyDown, k, {}, {}, 0, {}}); }
InputScript& InputScript::KeyUp(KeyCode k) { return Add(cursor_, {T::KeyUp, k, {}, {}, 0, {}}); }
// A negative length counts as 0, which puts both events in one frame, the press first. cursor_
// stays at the press frame, so a builder call that follows still adds there.
InputScript& InputScript::Tap(KeyCode k, int frames) {
  Add(cursor_, {T::KeyDown, k, {}, {}, 0, {}});
  // The sum is made in 64 bits and clamped, because At accepts any int and a plain int sum could
  // overflow.
  const long long up = std::clamp(static_cast<long long>(cursor_) + std::max(0, frames),
                                  static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX));
  return Add(static_cast<int>(up), {T::KeyUp, k, {}, {}, 0, {}});
}
InputScript& InputScript::MouseMove(Vector2 p) { return Add(cursor_, {T::MouseMove, KeyCode::None, p, {}, 0, {}}); }
InputScript& InputScript::MouseMotion(Vector2 d) { return Add(cursor_, {T::MouseMotion, KeyCode::None, {}, d, 0, {}}); }
InputScript& InputScript::Scroll(float s) { return Add(cursor_, {T::Scroll, KeyCode::None, {}, {0.f, s}, 0, {}}); }
InputScript& InputScript::TouchDown(int f, Vector2 p) {
  return Add(cursor_, {T::TouchDown, KeyCode::None, p, {}, f, {}});
}
InputScript& InputScript::TouchMove(int f, Vector2 p) {
  return Add(cursor_, {T::TouchMove, KeyCode::None, p, {}, f, {}});
}
InputScript& InputScript::TouchUp(int f, Vector2 p) { return Add(cursor_, {T::TouchUp, KeyCode::None, p, {}, f, {}}); }
InputScript& InputScript::Text(std::string t) {
  return Add(cursor_, {T::Text, KeyCode::None, {}, {}, 0, std::move(t)});
}
InputScript& InputScript::KitDown(std::string c) {
  return Add(cursor_, {T::KitDown, KeyCode::None, {}, {}, 0, std::move(c)});
}
InputScript& InputScript::KitUp(std::string c) {
  return Add(cursor_, {T::KitUp, KeyCode::None, {}, {}, 0, std::move(c)});
}
InputScript& InputScript::KitAxes(std::string c, Vector2 a) {
  return Add(cursor_, {T::KitAxes, KeyCode::None, {}, a, 0, std::move(c)});
}
InputScript& InputScript::Quit() { return Add(cursor_, {T::Quit, KeyCode::None, {}, {}, 0, {}}); }

// Call it once per frame, even when nothing is due, because the call itself is what advances the
// time. Entries stay in place after they are sent, so Rewind can play the script again.
void InputScript::Emit(std::vector<InputEvent>& out) {
  for (auto& e : entries_)
    if (e.frame == frame_) out.push_back(e.event);
  ++frame_;
}

// True once the last entry's frame has been emitted: with a last entry at frame 3, that is after
// the fourth Emit. An empty script is finished from the start.
bool InputScript::finished() const { return entries_.empty() || frame_ > entries_.back().frame; }
int InputScript::lastFrame() const { return entries_.empty() ? -1 : entries_.back().frame; }

int InputScript::StepFrame(const std::string& name) const {
  for (const auto& s : steps_)
    if (s.name == name) return s.frame;
  return -1;
}

std::vector<std::string> InputScript::StepNames() const {
  std::vector<std::string> names;
  for (const auto& s : steps_) names.push_back(s.name);
  return names;
}

// Adds to what the script already holds. When a line fails, the events and steps of the lines
// before it stay in the script.
bool InputScript::Parse(const std::string& text, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  // The frame of the last timed line. It starts at 0, so a first line "+5" means frame 5 and a
  // "step" before any timed line names frame 0.
  int previous = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    long long frame = 0;
    std::string cmd;
    std::string first;
    // Blank and comment-only lines are skipped after being counted, so error messages keep the
    // file's own line numbers.
    if (!(in >> first)) continue;
    if (first == "step") {
      std::string name;
      if (!(in >> name)) return fail("expected a step name");
      // Parse stores no negative frames, so -1 can only mean the name is new, even when a step
      // sits at frame 0.
      if (StepFrame(name) >= 0) return fail("step \"" + name + "\" named twice");
      steps_.push_back({name, previous});
      continue;
    }
    const bool relative = first[0] == '+';
    const std::string number = relative ? first.substr(1) : first;
    {
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), frame);
      // A number that is too large still consumes all its digits, so it passes this test and gets
      // the range message below. Text such as "12x" stops early and fails here.
      if (number.empty() || ec == std::errc::invalid_argument || end != number.data() + number.size())
        return fail("expected a frame number");
      if (ec != std::errc()) return fail("frame number out of range");
    }
    if (relative) frame += previous;
    if (frame < 0 || frame > kMaxFrame) return fail("frame number out of range");
    previous = int(frame);
    if (!(in >> cmd)) return fail("expected a command after the frame");
    At(int(frame));
    std::string keyName;
    // Joins the rest of the line with single spaces, so names of several words such as "left
    // shift" need no quotes.
    auto key = [&](KeyCode& k) {
      std::string word;
      while (in >> word) keyName += (keyName.empty() ? "" : " ") + word;
      k = KeyCodeFromEnumName(keyName);
      return k != KeyCode::None;
    };
    auto unknownKey = [&](const std::string& name) { return fail("unknown key \"" + name + "\""); };
    float x = 0, y = 0;
    int id = 0;
    std::string word;
    if (cmd == "keydown" || cmd == "keyup") {
      KeyCode k;
      if (!key(k)) return unknownKey(keyName);
      cmd == "keydown" ? KeyDown(k) : KeyUp(k);
    } else if (cmd == "tap") {
      std::vector<std::string> words;
      while (in >> word) words.push_back(word);
      int frames = 1;
      const std::string& last = words.empty() ? word : words.back();
      // A trailing number is the length only when a word stands before it: "tap 5" taps the 5 key
      // for one frame, and "tap 5 3" holds it for three. A spaced name that ends in a number
      // therefore needs a length too, as in "tap mouse 0 1".
      if (words.size() > 1 && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), frames);
        // The key's release frame must still be a frame number.
        if (ec != std::errc() || end != last.data() + last.size() || frames > kMaxFrame - frame)
          return fail("tap length out of range");
        words.pop_back();
      }
      std::string name;
      for (auto& w : words) name += (name.empty() ? "" : " ") + w;
      const KeyCode k = KeyCodeFromEnumName(name);
      if (k == KeyCode::None) return unknownKey(name);
      Tap(k, frames);
    } else if (cmd == "mouse" || cmd == "motion") {
      if (!(in >> x >> y)) return fail("expected two numbers");
      cmd == "mouse" ? MouseMove({x, y}) : MouseMotion({x, y});
    } else if (cmd == "click") {
      // Without a place the pointer stays put: in the world a move would turn the view.
      std::string rest;
      std::getline(in >> std::ws, rest);
      if (!rest.empty() && !(std::istringstream(rest) >> x >> y)) return fail("expected two numbers or none");
      if (frame > kMaxFrame - 2) return fail("frame number out of range");
      if (!rest.empty()) MouseMove({x, y});
      MouseDown(0);
      // The release comes two frames after the press, but previous keeps the press frame, so a
      // following "+1" falls between the two.
      At(int(frame) + 2).MouseUp(0);
    } else if (cmd == "turn") {
      int frames = 0;
      if (!(in >> x >> y >> frames) || frames < 1) return fail("expected two numbers and a frame count");
      if (frames > kMaxFrame - frame) return fail("turn length out of range");
      // "turn 90 0 30" at frame 10 sends 3 units in each of frames 10 to 39. previous stays at 10,
      // so the next line needs "+30" to start after the turn.
      for (int i = 0; i < frames; ++i) At(int(frame) + i).MouseMotion({x / float(frames), y / float(frames)});
    } else if (cmd == "mousedown" || cmd == "mouseup") {
      // The button number is added to Mouse0, so it must stay within the seven mouse keys.
      if (!(in >> id) || id < 0 || id > 6) return fail("expected a mouse button 0-6");
      cmd == "mousedown" ? MouseDown(id) : MouseUp(id);
    } else if (cmd == "scroll") {
      if (!(in >> y)) return fail("expected a number");
      Scroll(y);
    } else if (cmd == "touchdown" || cmd == "touchmove" || cmd == "touchup") {
      if (!(in >> id >> x >> y)) return fail("expected a finger id and two numbers");
      if (cmd == "touchdown")
        TouchDown(id, {x, y});
      else if (cmd == "touchmove")
        TouchMove(id, {x, y});
      else
        TouchUp(id, {x, y});
    } else if (cmd == "text") {
      // Takes the rest of the line, inner spaces included. A '#' cannot be typed this way, because
      // the line was already cut there.
      std::string rest;
      std::getline(in >> std::ws, rest);
      Text(rest);
    } else if (cmd == "kitdown" || cmd == "kitup") {
      if (!(in >> word)) return fail("expected a control name");
      cmd == "kitdown" ? KitDown(word) : KitUp(word);
    } else if (cmd == "kitaxes") {
      if (!(in >> word >> x >> y)) return fail("expected a control name and two numbers");
      KitAxes(word, {x, y});
    } else if (cmd == "wait") {
      // Only moves the frame on, for the next "+N" and "step" lines.
    } else if (cmd == "quit") {
      Quit();
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
  }
  return true;
}

// Reads the whole file before parsing. An empty file succeeds and adds no events.
bool InputScript::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), error);
}

}  // namespace engine
