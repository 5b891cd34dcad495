#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast delegate. A subscription with an owner ends when the owner is destroyed, so a
// raise never calls into a freed object. Subscribing or unsubscribing during a raise is safe.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // Copying an event copies no subscriptions: a cloned component starts with listeners of its own.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  int Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
  int Subscribe(const Object* owner, Handler handler) { return Add(owner, std::move(handler)); }
  void Unsubscribe(int id) {
    for (auto& s : subs_)
      if (s.id == id) Drop(s);
    MaybeCompact();
  }
  void UnsubscribeAll(const Object* owner) {
    if (!owner) return;
    auto h = owner->handle();
    for (auto& s : subs_)
      if (s.owned && !s.owner.owner_before(h) && !h.owner_before(s.owner)) Drop(s);
    MaybeCompact();
  }
  void Clear() {
    for (auto& s : subs_) Drop(s);
    MaybeCompact();
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = subs_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!subs_[i].handler) continue;
      if (subs_[i].owned) {
        auto h = subs_[i].owner.lock();
        if (!h || !h->ptr) {
          Drop(subs_[i]);
          continue;
        }
      }
      Handler fn = subs_[i].handler;  // a handler may unsubscribe itself while running
      fn(args...);
    }
    --depth_;
    MaybeCompact();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  int Count() const {
    int n = 0;
    for (auto& s : subs_) {
      if (!s.handler) continue;
      if (s.owned) {
        auto h = s.owner.lock();
        if (!h || !h->ptr) continue;
      }
      ++n;
    }
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Sub {
    int id;
    bool owned;
    std::weak_ptr<ObjectHandle> owner;
    Handler handler;
  };
  int Add(const Object* owner, Handler handler) {
    Sub s{++nextId_, owner != nullptr,
          owner ? std::weak_ptr<ObjectHandle>(owner->handle()) : std::weak_ptr<ObjectHandle>(), std::move(handler)};
    subs_.push_back(std::move(s));
    return nextId_;
  }
  void Drop(Sub& s) {
    s.handler = nullptr;
    dirty_ = true;
  }
  void MaybeCompact() {
    if (depth_ != 0 || !dirty_) return;
    std::erase_if(subs_, [](const Sub& s) { return !s.handler; });
    dirty_ = false;
  }

  std::vector<Sub> subs_;
  int nextId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
