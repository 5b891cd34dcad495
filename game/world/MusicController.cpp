/*
 * Plays songs from a list through one audio source, with current_ as the position that next and
 * last step from. Without a source the methods log an error and do nothing.
 */
#include "game/world/MusicController.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

using namespace engine;

bool MusicController::CheckSource() {
  if (Source) return true;
  Debug::LogError("MusicController:CheckSource > Audio Source is not set in the editor.");
  return false;
}

void MusicController::PlayByID(int id) {
  if (!CheckSource()) return;
  if (id < 0 || id >= int(Music.size())) {
    Debug::LogError("MusicController:PlayByID > Song index invalid " + std::to_string(id));
    return;
  }
  Source->Stop();
  Source->clip = Music[size_t(id)];
  current_ = id;
  Source->Play();
}

void MusicController::PlayNextSong() {
  if (!CheckSource()) return;
  // Wraps at the end: with three songs, 2 is followed by 0, and so is the -1 left by Stop.
  current_ = current_ < int(Music.size()) - 1 ? current_ + 1 : 0;
  PlayByID(current_);
}

void MusicController::PlayLastSong() {
  if (!CheckSource()) return;
  // Wraps the other way: with three songs, 0 or -1 becomes 3 here and song 2 plays.
  const int i = current_ < 1 ? int(Music.size()) : current_;
  current_ = i - 1;
  PlayByID(i - 1);
}

void MusicController::Pause() {
  if (CheckSource()) Source->Pause();
}

void MusicController::Resume() {
  if (!CheckSource()) return;
  Source->Play();
}

void MusicController::TogglePause() {
  if (!CheckSource()) return;
  if (Source->isPlaying())
    Pause();
  else
    Resume();
}

void MusicController::Stop() {
  if (!CheckSource()) return;
  Source->Stop();
  current_ = -1;
}

}  // namespace game
