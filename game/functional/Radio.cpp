/*
 * Plays a looping sound that resumes where it was switched off. While the source plays, it holds
 * the true position; otherwise time_ does, and time() picks between the two.
 */
#include "game/functional/Radio.h"

#include <cmath>

#include "game/construction/ConstructionNet.h"
#include "game/persistence/SaveRecords.h"

namespace game {

void Radio::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.f)
    return void(ConstructionNet::Reject("[Radio]: ", "a playback time out of range"));
  time_ = seconds;
  if (engine::AudioSource* s = source.get(); s && s->isPlaying()) s->SetTime(seconds);
}

float Radio::time() const {
  engine::AudioSource* s = source.get();
  return s && s->isPlaying() ? s->time() : time_;
}

void Radio::OnOnAction() {
  engine::AudioSource* s = source.get();
  if (!s || s->isPlaying()) return;
  s->loop = true;
  s->SetTime(time_);
  s->Play();
}

void Radio::OnOffAction() {
  engine::AudioSource* s = source.get();
  if (!s) return;
  // Read before Stop, since the next OnOnAction starts from time_ and would otherwise resume at an
  // older position.
  if (s->isPlaying()) time_ = s->time();
  s->Stop();
}

void Radio::SetupFromSave(const MultiblockSave& save) {
  if (save.radio) SetTime(save.radio->time);
  Mechanism::SetupFromSave(save);
}

}  // namespace game
