/*
 * Keeps a label showing how many active parts the scene holds and flashes it when that number
 * changes. A routine recounts at a fixed interval, compares with the stored count, and on a
 * difference rewrites the text and starts a colour flash. The flash handle is kept between counts,
 * so a new flash replaces one still running.
 */
#include "game/construction/BlockCounter.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"

namespace game {

using namespace engine;

namespace {
Color LerpColor(const Color& a, const Color& b, float t) {
  // Clamping stops a long frame from overshooting: a rate of 5 over 0.3 seconds gives 1.5, which
  // becomes 1 and lands on the target.
  t = Mathf::Clamp01(t);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
}  // namespace

void BlockCounter::Start() {
  if (!label) label = GetComponent<Text>();
  // The label starts with the template's number; the first count flashes when it differs.
  if (label) count = std::atoi(label->text().c_str());
  StartRoutine(Count());
}

Routine BlockCounter::Count() {
  for (;;) {
    UpdateCount();
    co_await Seconds(time);
  }
}

void BlockCounter::UpdateCount() {
  int now = 0;
  for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
    if (m->isActiveAndEnabled()) ++now;
  if (now == count) return;
  const int previous = count;
  count = now;
  if (label) label->SetText(std::to_string(now));
  // With fewer than two colours the number still updates and only the flash is skipped.
  if (colors.size() < 2) return;
  Flash(now < previous ? colors[0] : colors[1]);
}

void BlockCounter::Flash(const Color& c) {
  // Two flashes at once would pull the same label toward different colours.
  if (flashRoutine) StopRoutine(flashRoutine);
  if (gameObject()->activeInHierarchy()) flashRoutine = StartRoutine(FlashRoutine(c));
}

bool BlockCounter::SameColor(const Color& a, const Color& b) {
  return Mathf::Approximately(a.r, b.r) && Mathf::Approximately(a.g, b.g) && Mathf::Approximately(a.b, b.b) &&
         Mathf::Approximately(a.a, b.a);
}

Routine BlockCounter::FlashRoutine(Color c) {
  float timer = 0.f;
  // Toward the colour for a quarter second; the step back to white starts in the same frame.
  timer += Time::deltaTime();
  if (label) label->SetColor(LerpColor(label->color(), c, lerp * Time::deltaTime()));
  while (timer < 0.25f) {
    co_await NextFrame();
    timer += Time::deltaTime();
    if (label) label->SetColor(LerpColor(label->color(), c, lerp * Time::deltaTime()));
  }
  for (;;) {
    timer += Time::deltaTime();
    if (!label) co_return;
    // Each step covers a share of the remaining distance, so the end is tested by approximate
    // equality.
    label->SetColor(LerpColor(label->color(), Color::white, lerp * Time::deltaTime()));
    if (SameColor(label->color(), Color::white)) co_return;
    co_await NextFrame();
  }
}

}  // namespace game
