#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// "The first instance lives, later copies destroy themselves", for persistent services. Call from
// Awake (or Start): `if (!KeepFirstInstance(Instance, this)) return;`. The first one is stored in
// `instance` and, with `persistent`, kept across scene loads; a later copy destroys its whole object
// (or only itself with `destroyObject` false) and returns false.
template <class T>
bool KeepFirstInstance(Ref<T>& instance, T* self, bool persistent = true, bool destroyObject = true) {
  if (instance && instance.get() != self) {
    if (destroyObject)
      Object::Destroy(self->gameObject());
    else
      Object::Destroy(self);
    return false;
  }
  instance = Ref<T>(self);
  if (persistent) Object::DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace engine
