#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetValue.h"

namespace engine {

// Appends little-endian fields and tagged values to a byte buffer.
class NetWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v);
  void F64(double v);
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Str(const std::string& s);
  void Bytes(const uint8_t* data, size_t size);
  void Blob(const std::vector<uint8_t>& b);  // length-prefixed
  void Value(const NetValue& v);
  // A count followed by each value.
  void Values(const NetList& values);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>&& Take() { return std::move(bytes_); }
  size_t size() const { return bytes_.size(); }
  void Clear() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads what NetWriter wrote. Every read is bounds-checked: once a read fails the reader stays
// failed, returns zero values, and `error()` names the first failure.
class NetReader {
 public:
  NetReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit NetReader(const std::vector<uint8_t>& b) : NetReader(b.data(), b.size()) {}

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32();
  double F64();
  bool Bool();
  std::string Str();
  std::vector<uint8_t> Blob();
  bool Value(NetValue& out);
  // Reads a count and that many values; on failure `error()` names the failing item's index.
  bool Values(NetList& out);
  // The kind of the next value without consuming it; Null when nothing is left.
  bool PeekType(NetType& type) const;

  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ >= size_; }
  size_t remaining() const { return size_ - pos_; }
  size_t position() const { return pos_; }
  const std::string& error() const { return error_; }
  void Fail(const std::string& why);

  // Caps on what a single decoded value may claim, so a hostile length cannot allocate wildly.
  static constexpr uint32_t kMaxElements = 1u << 20;
  static constexpr int kMaxDepth = 8;
  // Items a list reserves before they are read.
  static constexpr size_t kReserveAhead = 64;

 private:
  bool Need(size_t n);
  bool ValueAt(NetValue& out, int depth);
  bool Count(uint32_t& n, size_t elementSize);

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

// Whole-buffer helpers for an argument list: the result names the failing item on error.
std::vector<uint8_t> EncodeValues(const NetList& values);
bool DecodeValues(const uint8_t* data, size_t size, NetList& out, std::string* error = nullptr);

}  // namespace engine
