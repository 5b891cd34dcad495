/*
 * Turns typed values into little-endian bytes and back. NetWriter puts a type tag before each
 * value and a 32-bit count before anything of variable length, and NetReader mirrors that layout,
 * so a change to one side needs the same change in the other. Bounds are checked in Need and Count
 * before the position moves. A failure sticks, which lets callers read several fields and check
 * ok() once at the end.
 */
#include "engine/net/NetCodec.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// Low byte first: 0x1234 is written as 34 12. Shifting keeps the layout independent of the host's
// byte order.
void NetWriter::U16(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void NetWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies the bit pattern rather than converting the number, so fractions and negative zero come
// back exactly.
void NetWriter::F32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
}

// The low half goes first, and NetReader::F64 relies on that order.
void NetWriter::F64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  U32(static_cast<uint32_t>(u));
  U32(static_cast<uint32_t>(u >> 32));
}

// The prefix counts bytes, not characters, and no terminator is written, so embedded zero bytes
// survive.
void NetWriter::Str(const std::string& s) {
  U32(static_cast<uint32_t>(s.size()));
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

// Writes no length; the reading side must know the size by other means. Blob is the prefixed form.
void NetWriter::Bytes(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }

void NetWriter::Blob(const std::vector<uint8_t>& b) {
  U32(static_cast<uint32_t>(b.size()));
  Bytes(b.data(), b.size());
}

// The tag comes from type() and the payload from the alternative held, so both must match the case
// for that tag in ValueAt. An int of 5 becomes its tag followed by 05 00 00 00.
void NetWriter::Value(const NetValue& v) {
  U8(static_cast<uint8_t>(v.type()));
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // A null is its tag alone, with no payload.
        if constexpr (std::is_same_v<T, std::monostate>) {
        } else if constexpr (std::is_same_v<T, bool>) {
          Bool(x);
        } else if constexpr (std::is_same_v<T, int32_t>) {
          I32(x);
        } else if constexpr (std::is_same_v<T, float>) {
          F32(x);
        } else if constexpr (std::is_same_v<T, double>) {
          F64(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          Str(x);
        } else if constexpr (std::is_same_v<T, Vector3>) {
          F32(x.x), F32(x.y), F32(x.z);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
          F32(x.x), F32(x.y), F32(x.z), F32(x.w);
        } else if constexpr (std::is_same_v<T, Color>) {
          F32(x.r), F32(x.g), F32(x.b), F32(x.a);
        } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
          Blob(x);
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
          // Typed arrays carry one tag for the whole array, then a count and bare elements. A
          // NetList differs: each of its items has its own tag.
          U32(static_cast<uint32_t>(x.size()));
          for (int32_t e : x) I32(e);
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
          U32(static_cast<uint32_t>(x.size()));
          for (float e : x) F32(e);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          U32(static_cast<uint32_t>(x.size()));
          for (auto& e : x) Str(e);
        } else if constexpr (std::is_same_v<T, std::vector<Vector3>>) {
          U32(static_cast<uint32_t>(x.size()));
          for (auto& e : x) F32(e.x), F32(e.y), F32(e.z);
        } else if constexpr (std::is_same_v<T, std::vector<Quaternion>>) {
          U32(static_cast<uint32_t>(x.size()));
          for (auto& e : x) F32(e.x), F32(e.y), F32(e.z), F32(e.w);
        } else if constexpr (std::is_same_v<T, NetList>) {
          Values(x);
        }
      },
      v.data);
}

void NetWriter::Values(const NetList& values) {
  U32(static_cast<uint32_t>(values.size()));
  for (auto& v : values) Value(v);
}

// Keeps the first message, since later failures are mostly consequences of it.
void NetReader::Fail(const std::string& why) {
  if (ok_) error_ = why;
  ok_ = false;
}

bool NetReader::Need(size_t n) {
  if (!ok_) return false;
  // pos_ never passes size_, so this subtraction cannot wrap, whereas pos_ + n could overflow for
  // a huge n.
  if (size_ - pos_ < n) {
    Fail(engine::Str("truncated at byte ", pos_, ": need ", n, ", have ", size_ - pos_));
    return false;
  }
  return true;
}

uint8_t NetReader::U8() {
  if (!Need(1)) return 0;
  return data_[pos_++];
}

uint16_t NetReader::U16() {
  if (!Need(2)) return 0;
  uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t NetReader::U32() {
  if (!Need(4)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return v;
}

float NetReader::F32() {
  uint32_t u = U32();
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

double NetReader::F64() {
  // Separate statements fix the order of the two reads; within one expression the compiler could
  // choose either first.
  uint64_t lo = U32();
  uint64_t hi = U32();
  uint64_t u = lo | (hi << 32);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

bool NetReader::Bool() {
  uint8_t b = U8();
  // Accepting only 0 and 1 leaves one encoding per bool. After a failed U8 the byte is 0, so no
  // second failure is raised here.
  if (b > 1) Fail(engine::Str("bad bool byte ", int(b), " at byte ", pos_ - 1));
  return b == 1;
}

// Reads a count and rejects it before the caller allocates for it. elementSize is the least an
// element can take: 1000 vectors of 12 bytes claim 12000, so with 100 bytes left the read fails.
// Passing 0 leaves only the kMaxElements cap.
bool NetReader::Count(uint32_t& n, size_t elementSize) {
  n = U32();
  if (!ok_) return false;
  if (n > kMaxElements) {
    Fail(engine::Str("count ", n, " too large"));
    return false;
  }
  // Every element takes at least elementSize bytes: a count the buffer cannot hold is truncation.
  if (elementSize > 0 && static_cast<uint64_t>(n) * elementSize > remaining()) {
    Fail(engine::Str("truncated: ", n, " elements claimed, ", remaining(), " bytes left"));
    return false;
  }
  return true;
}

std::string NetReader::Str() {
  uint32_t n = 0;
  if (!Count(n, 1)) return {};
  // Count has already checked that n bytes remain, so no further bounds check is needed.
  std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return s;
}

std::vector<uint8_t> NetReader::Blob() {
  uint32_t n = 0;
  if (!Count(n, 1)) return {};
  std::vector<uint8_t> b(data_ + pos_, data_ + pos_ + n);
  pos_ += n;
  return b;
}

// False means either nothing readable or an unknown tag; in the second case type still receives
// the raw byte. The test relies on List being the highest tag.
bool NetReader::PeekType(NetType& type) const {
  if (!ok_ || pos_ >= size_) {
    type = NetType::Null;
    return false;
  }
  type = static_cast<NetType>(data_[pos_]);
  return data_[pos_] <= static_cast<uint8_t>(NetType::List);
}

bool NetReader::Value(NetValue& out) { return ValueAt(out, 0); }

// Reads one tagged value; depth is the number of lists around it. On failure out may already hold
// a partial value, so use it only when this returns true.
bool NetReader::ValueAt(NetValue& out, int depth) {
  // Kept for the error message, because U8 moves pos_ past the tag.
  const size_t at = pos_;
  const uint8_t tag = U8();
  if (!ok_) return false;
  switch (static_cast<NetType>(tag)) {
    case NetType::Null:
      out = NetValue();
      break;
    case NetType::Bool:
      out = NetValue(Bool());
      break;
    case NetType::Int:
      out = NetValue(I32());
      break;
    case NetType::Float:
      out = NetValue(F32());
      break;
    case NetType::Double:
      out = NetValue(F64());
      break;
    case NetType::String:
      out = NetValue(Str());
      break;
    case NetType::Vector3: {
      // Checking all 12 bytes at once reports a cut vector as a whole, before any component is
      // consumed.
      if (!Need(12)) return false;
      float x = F32(), y = F32(), z = F32();
      out = NetValue(Vector3(x, y, z));
      break;
    }
    case NetType::Quaternion: {
      if (!Need(16)) return false;
      float x = F32(), y = F32(), z = F32(), w = F32();
      out = NetValue(Quaternion::FromXYZW(x, y, z, w));
      break;
    }
    case NetType::Color: {
      if (!Need(16)) return false;
      float r = F32(), g = F32(), b = F32(), a = F32();
      out = NetValue(engine::Color(r, g, b, a));
      break;
    }
    case NetType::ByteArray:
      out = NetValue(Blob());
      break;
    case NetType::IntArray: {
      uint32_t n = 0;
      // Once this passes, the n reads below cannot run out of bytes.
      if (!Count(n, 4)) return false;
      std::vector<int32_t> v(n);
      for (auto& e : v) e = I32();
      out = NetValue(std::move(v));
      break;
    }
    case NetType::FloatArray: {
      uint32_t n = 0;
      if (!Count(n, 4)) return false;
      std::vector<float> v(n);
      for (auto& e : v) e = F32();
      out = NetValue(std::move(v));
      break;
    }
    case NetType::StringArray: {
      uint32_t n = 0;
      // 4 is only the length prefix, all that an empty string takes. Longer strings can still run
      // out midway; the rest then come back empty and the final ok_ reports it.
      if (!Count(n, 4)) return false;
      std::vector<std::string> v(n);
      for (auto& e : v) e = Str();
      out = NetValue(std::move(v));
      break;
    }
    case NetType::Vector3Array: {
      uint32_t n = 0;
      if (!Count(n, 12)) return false;
      std::vector<Vector3> v(n);
      for (auto& e : v) {
        float x = F32(), y = F32(), z = F32();
        e = Vector3(x, y, z);
      }
      out = NetValue(std::move(v));
      break;
    }
    case NetType::QuaternionArray: {
      uint32_t n = 0;
      if (!Count(n, 16)) return false;
      std::vector<Quaternion> v(n);
      for (auto& e : v) {
        float x = F32(), y = F32(), z = F32(), w = F32();
        e = Quaternion::FromXYZW(x, y, z, w);
      }
      out = NetValue(std::move(v));
      break;
    }
    case NetType::List: {
      // Bounds the recursion: lists at depths 0 to 7 are read, and a ninth one inside them is
      // refused.
      if (depth >= kMaxDepth) {
        Fail("lists nested too deep");
        return false;
      }
      uint32_t n = 0;
      // Every item takes at least its tag byte.
      if (!Count(n, 1)) return false;
      NetList list;
      // Nested lists would each reserve for the same bytes: only a little up front, the rest as
      // items really arrive.
      list.reserve(std::min<size_t>(n, kReserveAhead));
      for (uint32_t i = 0; i < n && ok_; ++i) {
        NetValue item;
        if (ValueAt(item, depth + 1)) list.push_back(std::move(item));
      }
      out = NetValue(std::move(list));
      break;
    }
    default:
      Fail(engine::Str("unknown type tag ", int(tag), " at byte ", at));
      return false;
  }
  // Catches failures in cases that do not return early, such as a bad bool or a cut string.
  return ok_;
}

bool NetReader::Values(NetList& out) {
  out.clear();
  uint32_t n = 0;
  if (!Count(n, 0)) return false;
  // Items are read one by one so a short buffer names the item it ends in.
  out.reserve(std::min<size_t>(n, kReserveAhead));
  for (uint32_t i = 0; i < n; ++i) {
    NetValue v;
    if (!Value(v)) {
      // Fail ignores everything after the first error, so the state is reset to let the index be
      // added. In a 12-byte buffer whose second int is cut, the result is "item 1: truncated at
      // byte 10: need 4, have 2". Nested lists are read by ValueAt, so the index is that of the
      // outermost item.
      std::string why = error_;
      error_.clear();
      ok_ = true;
      Fail(engine::Str("item ", i, ": ", why));
      return false;
    }
    out.push_back(std::move(v));
  }
  return true;
}

std::vector<uint8_t> EncodeValues(const NetList& values) {
  NetWriter w;
  w.Values(values);
  return w.Take();
}

// The buffer must hold exactly one list: leftover bytes are an error, although out then keeps the
// decoded values. On success error is set to an empty string.
bool DecodeValues(const uint8_t* data, size_t size, NetList& out, std::string* error) {
  NetReader r(data, size);
  bool ok = r.Values(out);
  if (ok && !r.AtEnd()) r.Fail(engine::Str(r.remaining(), " trailing bytes"));
  if (error) *error = r.error();
  return r.ok();
}

}  // namespace engine
