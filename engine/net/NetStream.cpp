/*
 * Gates typed stream reads: Check compares the item at the cursor with the wanted type, and the
 * caller moves the cursor on only after success.
 */
#include "engine/net/NetStream.h"

#include "engine/core/Log.h"

namespace engine {

bool NetStream::Check(NetType expected) {
  if (writing_ || failed_) return false;
  if (cursor_ >= values_.size()) {
    failed_ = true;
    error_ = Str("expected ", NetTypeName(expected), " at item ", cursor_, ", but the stream has ended");
  } else if (values_[cursor_].type() != expected) {
    failed_ = true;
    error_ =
        Str("expected ", NetTypeName(expected), " at item ", cursor_, ", found ", NetTypeName(values_[cursor_].type()));
  } else {
    return true;
  }
  // Logged once per stream, because failed_ makes later checks return before this point.
  Debug::LogError(Str("[Net]: stream read failed", context_.empty() ? "" : " for ", context_, ": ", error_));
  return false;
}

}  // namespace engine
