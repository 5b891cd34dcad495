#pragma once

#include <string>

#include "engine/net/NetValue.h"

namespace engine {

// The values one view's observed components write at a serialisation tick, read back in the same
// order on the other clients. A read of the wrong kind fails and ends the reading of that message.
class NetStream {
 public:
  static NetStream Writer() { return NetStream(true, {}); }
  static NetStream Reader(NetList values, std::string context) {
    NetStream s(false, std::move(values));
    s.context_ = std::move(context);
    return s;
  }

  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }

  template <class T>
  void SendNext(const T& value) {
    if (writing_) values_.push_back(NetValue(value));
  }
  // True while unread values are left and nothing has failed.
  bool HasMore() const { return !failed_ && cursor_ < values_.size(); }
  template <class T>
  bool TryReceiveNext(T& out) {
    if (!Check(NetTypeOf<T>::value)) return false;
    out = *values_[cursor_++].As<T>();
    return true;
  }
  // The default value on failure.
  template <class T>
  T ReceiveNext() {
    T v{};
    TryReceiveNext(v);
    return v;
  }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const NetList& values() const { return values_; }
  int Count() const { return static_cast<int>(values_.size()); }

 private:
  NetStream(bool writing, NetList values) : writing_(writing), values_(std::move(values)) {}
  bool Check(NetType expected);

  bool writing_;
  NetList values_;
  size_t cursor_ = 0;
  bool failed_ = false;
  std::string error_;
  std::string context_;
};

}  // namespace engine
