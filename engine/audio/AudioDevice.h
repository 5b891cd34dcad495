#pragma once

namespace engine::audio_detail {

// Whether an OpenAL context is open (the windowed game); headless runs never open one.
bool HasContext();
void SetHasContext(bool open);

}  // namespace engine::audio_detail
