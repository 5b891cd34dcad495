/*
 * Reads JSON and text from a temporary folder that SetUp fills and makes the resource root for
 * each test. Names are relative to that root and carry no extension. Asynchronous loads read on
 * the thread pool but call back during a later frame, so the test first waits for the pool and
 * then calls Step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/ThreadPool.h"
#include "engine/scene/Resources.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class ResourcesTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Resources::SetRoot(folder.path());
    folder.Write("GameSettings.json", R"({"speed": 4, "name": "tinker"})");
    folder.Write("Tutorial/tutorial_full.txt", R"({"version": 2})");
    folder.Write("Broken.json", "{ not json");
  }
  void TearDown() override {
    // The root is shared by the whole program, so it must be set back or later tests would look in
    // this test's folder.
    Resources::SetRoot(TINKER_ASSETS_DIR);
    TestWorld::TearDown();
  }
  testing_support::TempFolder folder;
};

TEST_F(ResourcesTest, LoadsJsonAndTextByNameWithoutExtension) {
  auto settings = Resources::Load("GameSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ((*settings)["speed"], 4);
  // Compares the handles and not the contents: the second load returns the same object.
  EXPECT_EQ(Resources::Load("GameSettings"), settings);  // cached
  auto tutorial = Resources::Load("Tutorial/tutorial_full");
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ((*tutorial)["version"], 2);
  EXPECT_EQ(Resources::LoadText("Tutorial/tutorial_full").value(), R"({"version": 2})");
}

TEST_F(ResourcesTest, MissingBrokenAndEscapingNamesGiveNone) {
  // This file exists and holds valid JSON, so null for the names leading to it means that they
  // were refused, not that nothing was found.
  folder.Write("../outside.json", "{}");
  for (const char* name : {"Nothing", "Broken", "../outside", "/etc/passwd", "", "Tutorial/../../outside"}) {
    EXPECT_EQ(Resources::Load(name), nullptr) << name;
  }
  EXPECT_TRUE(Logged("Nothing"));
  EXPECT_TRUE(Logged("not valid JSON"));
}

TEST_F(ResourcesTest, AsyncLoadCallsBackInALaterFrame) {
  Resources::Json got;
  bool called = false, missingCalled = false;
  Resources::LoadAsync("GameSettings", [&](Resources::Json j) {
    called = true;
    got = j;
  });
  Resources::LoadAsync("Nothing", [&](Resources::Json j) {
    missingCalled = true;
    EXPECT_EQ(j, nullptr);
  });
  EXPECT_FALSE(called);
  // The reading is finished after this, yet no callback has run; they are held back until the
  // frame in Step.
  ThreadPool::Shared().WaitIdle();
  EXPECT_FALSE(called);
  Step();
  EXPECT_TRUE(called);
  EXPECT_TRUE(missingCalled);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ((*got)["name"], "tinker");

  bool cachedCalled = false;
  // Even a cached resource is not handed over inside the call, so callers meet the same order of
  // events either way.
  Resources::LoadAsync("GameSettings", [&](Resources::Json j) { cachedCalled = j != nullptr; });
  EXPECT_FALSE(cachedCalled);
  Step();
  EXPECT_TRUE(cachedCalled);
}

}  // namespace
