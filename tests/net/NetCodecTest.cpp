/*
 * Encodes lists of typed values to bytes and decodes them back, first with well-formed input and
 * then with damaged input. CensusShapes supplies the argument lists, and the round-trip test
 * compares each value after decoding. The other tests cut, retag or inflate a message and check
 * that decoding fails with an error naming the item or the cause.
 */
#include <gtest/gtest.h>

#include "engine/net/NetCodec.h"

using namespace engine;

namespace {

struct Shape {
  // Used only to label a failure; the name is not part of the encoded bytes.
  const char* call;
  NetList args;
};

// One entry per argument shape the game's remote calls use.
std::vector<Shape> CensusShapes() {
  const Vector3 v(1.5f, -2.25f, 1e-7f);
  const Quaternion q = Quaternion::FromXYZW(0.1f, 0.2f, 0.3f, 0.927f);
  // Casts and suffixes choose the type that gets encoded: int32_t(1) is an int, 0.1f a float and
  // 3.25 a double. The list ends with nested lists, typed arrays and a null, and keeps both int32
  // extremes in one array.
  return {
      {"RPCUpdate", {}},
      {"RPCCreate", {int32_t(3), v, q}},
      {"RPCCreateParticles", {int32_t(1), v, q, 0.1f, 0.2f, 0.3f, 1.0f}},
      {"RPCDestroyComponent", {int32_t(2001), std::string("ConfigurableJoint")}},
      {"RPCSetParent", {int32_t(2001), v, q}},
      {"RPCSetActive", {true}},
      {"SetGameObjectActive", {int32_t(4), false}},
      {"SetGameObjectActiveList", {NetList{int32_t(4), true, std::string("x"), NetValue()}}},
      {"SetHeight", {std::vector<float>{1.f, 2.f, -0.f}}},
      {"RPCAddForce", {v, int32_t(1)}},
      {"RPCSyncBlock", {std::vector<int32_t>{1, -1, 0, 2147483647, -2147483647 - 1, 6}}},
      {"RPCSetConfigurableJointDirection", {std::string("up"), int32_t(1), int32_t(-1)}},
      {"RPCStart", {3.25}},
      {"RPCSetColor", {Color(0.1f, 0.2f, 0.3f, 0.4f)}},
      {"RPCConfigureConnection", {v, Vector3(0, 1, 0), Vector3(-1, 0, 0)}},
      {"RPCSyncSensor", {true, false, int32_t(10), true, false, true, true}},
      {"RPCSyncJoint",
       {v, std::string("Locked"), std::string("Free"), std::string("Limited"), std::string("Locked"),
        std::string("Locked"), std::string("Free"), 100.f, false, Vector3(0, 0, 1), int32_t(-1), std::string("Slerp"),
        0.5f, 10.f, 1.f, 20.f, 2.f}},
      {"RPCSyncEngine", {NetList{1.f, int32_t(2), std::string(""), NetList{true, v}}}},
      {"GetFloats", {std::vector<std::string>{"a", "", "long name"}}},
      {"Streamed", {std::vector<Vector3>{v, v}, std::vector<Quaternion>{q}, std::vector<uint8_t>{0, 255}}},
      {"NullArg", {NetValue()}},
  };
}

TEST(NetCodec, EveryCensusShapeRoundTrips) {
  for (auto& shape : CensusShapes()) {
    auto bytes = EncodeValues(shape.args);
    NetList back;
    std::string error;
    ASSERT_TRUE(DecodeValues(bytes.data(), bytes.size(), back, &error)) << shape.call << ": " << error;
    ASSERT_EQ(back.size(), shape.args.size()) << shape.call;
    for (size_t i = 0; i < back.size(); ++i)
      EXPECT_EQ(back[i], shape.args[i]) << shape.call << " item " << i << ": " << Describe(back[i]);
  }
  // Entry 16 is RPCSyncJoint, the longest list. The truncation test picks it by the same index, so
  // a shape inserted before it would make both use another entry, and this count would show it.
  auto joint = CensusShapes()[16];
  EXPECT_EQ(joint.args.size(), 17u);
}

TEST(NetCodec, TruncatedBufferNamesTheFailingItemAtEveryCut) {
  NetList args = CensusShapes()[16].args;
  auto bytes = EncodeValues(args);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    NetList back;
    std::string error;
    // Decode a copy of exactly `cut` bytes so any read past the end would be caught by ASan.
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    EXPECT_FALSE(DecodeValues(part.data(), part.size(), back, &error)) << cut;
    // The first 4 bytes hold the item count. A shorter cut fails before any item is reached, so
    // there is no item number to expect.
    if (cut >= 4) {
      EXPECT_NE(error.find("item "), std::string::npos) << error;
    }
  }
  // A cut inside the 11th value (the int view id) names item 10.
  NetWriter w;
  // Claims 17 items and writes ten whole ones, then an int tag with one of its four value bytes.
  // Counting from 0, the broken one is item 10.
  w.U32(17);
  for (int i = 0; i < 10; ++i) w.Value(args[i]);
  w.U8(static_cast<uint8_t>(NetType::Int));
  w.U8(7);
  NetList back;
  std::string error;
  EXPECT_FALSE(DecodeValues(w.bytes().data(), w.size(), back, &error));
  EXPECT_NE(error.find("item 10:"), std::string::npos) << error;
}

TEST(NetCodec, MistypedBufferNamesTheFailingItem) {
  NetList args{int32_t(1), std::string("a"), true};
  // The count takes 4 bytes, the int 5 (tag and value) and the string 6 (tag, 4-byte length, one
  // letter), so the bool's tag sits at offset 15.
  auto bytes = EncodeValues(args);
  // Item 2's tag becomes an unknown kind.
  bytes[4 + 5 + 6] = 200;
  NetList back;
  std::string error;
  EXPECT_FALSE(DecodeValues(bytes.data(), bytes.size(), back, &error));
  EXPECT_NE(error.find("item 2:"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown type tag 200"), std::string::npos) << error;

  // A bool byte that is neither 0 nor 1 is rejected too.
  bytes = EncodeValues(args);
  // The bool is the last argument, so its value is the last byte.
  bytes.back() = 7;
  EXPECT_FALSE(DecodeValues(bytes.data(), bytes.size(), back, &error));
  EXPECT_NE(error.find("item 2:"), std::string::npos) << error;
}

TEST(NetCodec, HostileCountsAndNestingAreRejectedWithoutAllocating) {
  NetWriter w;
  w.U32(1);
  w.U8(static_cast<uint8_t>(NetType::IntArray));
  // Claims over two thousand million ints with no data behind the claim, so the count must be
  // checked against the bytes left before it is used as a size.
  w.U32(0x7fffffff);
  NetList back;
  std::string error;
  EXPECT_FALSE(DecodeValues(w.bytes().data(), w.size(), back, &error));
  EXPECT_NE(error.find("item 0:"), std::string::npos);

  NetValue deep = NetValue(NetList{});
  // Wraps an empty list twenty times, giving 21 levels. The bytes are well formed, so only a limit
  // on depth can refuse them.
  for (int i = 0; i < 20; ++i) deep = NetValue(NetList{deep});
  auto bytes = EncodeValues({deep});
  EXPECT_FALSE(DecodeValues(bytes.data(), bytes.size(), back, &error));
  EXPECT_NE(error.find("deep"), std::string::npos) << error;

  // Lists nested inside each other, each claiming far more items than the message holds: refused
  // at the first claim, before any of them reserves room for its items.
  NetWriter nested;
  nested.U32(1);
  for (int i = 0; i < 8; ++i) {
    nested.U8(static_cast<uint8_t>(NetType::List));
    nested.U32(1u << 20);
  }
  std::vector<uint8_t> padded = nested.bytes();
  // The padding makes 262144 bytes, yet the first list claims 1048576 items. Even at one byte an
  // item that cannot fit, so the claim fails although plenty of data follows.
  padded.resize(256 * 1024, 0);
  EXPECT_FALSE(DecodeValues(padded.data(), padded.size(), back, &error));
  EXPECT_NE(error.find("elements claimed"), std::string::npos) << error;

  auto ok = EncodeValues({int32_t(1)});
  // A complete message followed by one extra byte is refused as well, so a decode has to use up
  // the whole buffer.
  ok.push_back(0);
  EXPECT_FALSE(DecodeValues(ok.data(), ok.size(), back, &error));
  EXPECT_NE(error.find("trailing"), std::string::npos);
}

}  // namespace
