/*
 * Tests a store that reads text and JSON files by paths relative to a root folder and must refuse
 * each path that leads out of it. The fixture builds a small tree with links pointing inside,
 * outside and to nothing, and the tests send paths through Resolve, LoadText, LoadJson and Exists.
 * A captured log tells a refusal, which is an error, from a plain "not there".
 */
#include "engine/resource_store.h"

#include "tests/support/capture_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Engine::ResourceStore;
using TestSupport::CaptureLog;
using TestSupport::TempDirectory;

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // An output stream does not create folders, so the parents have to exist first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// <temp>/assets holds the store's files; <temp>/assets-outside shares the root's name as a prefix,
// so a string comparison of paths would take it for a part of the root.
class ResourceStoreTest : public ::testing::Test {
 protected:
  // Runs after the member initializers, so store_ has been constructed on a root that does not
  // exist yet.
  ResourceStoreTest() {
    WriteText(root_ / "texts" / "hello.txt", "Hello, world!\n");
    WriteText(root_ / "tables" / "ranks.json", R"({"zeta": 1, "alpha": [true, null], "mid": {"b": 2, "a": 1}})");
    WriteText(root_ / "tables" / "broken.json", R"({"zeta": 1,)");
    WriteText(outside_ / "secret.txt", "outside");
    std::filesystem::create_symlink(outside_ / "secret.txt", root_ / "escape.txt");
    std::filesystem::create_directory_symlink(outside_, root_ / "linked");
    // The target is relative to the link's own folder: two levels up from assets/texts is the temp
    // folder.
    std::filesystem::create_symlink("../../assets-outside/secret.txt", root_ / "texts" / "relative-escape.txt");
    // The target does not exist, so a check that only follows existing links would miss that it
    // points outside.
    std::filesystem::create_symlink(outside_ / "not-yet-there.txt", root_ / "dangling.txt");
    std::filesystem::create_directory_symlink(outside_ / "no-such-dir", root_ / "dangling-dir");
    std::filesystem::create_symlink("hello.txt", root_ / "texts" / "alias.txt");
  }

  TempDirectory temp_{"resources"};
  std::filesystem::path root_ = temp_ / "assets";
  std::filesystem::path outside_ = temp_ / "assets-outside";
  ResourceStore store_{root_};
};

TEST_F(ResourceStoreTest, RefusedPathsLogAnErrorAndGiveNothing) {
  // A ".." is refused even where the path would end inside the root. The explicit lengths keep the
  // NUL in the string: 15 characters, the NUL and 4 more make 20. A C call would stop at the NUL
  // and open hello.txt.
  const std::vector<std::string> refused = {
      "",
      "/etc/passwd",
      (root_ / "texts" / "hello.txt").string(),  // absolute even though it lies inside the root
      "../assets-outside/secret.txt",
      "texts/../texts/hello.txt",
      "texts/../../assets-outside/secret.txt",
      "..",
      std::string("texts/hello.txt\0.png", 20),
      std::string("\0", 1),
      "escape.txt",
      "linked/secret.txt",
      "texts/relative-escape.txt",
      "dangling.txt",
      "dangling-dir/file.txt",
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(::testing::PrintToString(path));
    CaptureLog log;
    EXPECT_EQ(store_.Resolve(path), std::nullopt);
    EXPECT_EQ(store_.LoadText(path), std::nullopt);
    EXPECT_EQ(store_.LoadJson(path), std::nullopt);
    EXPECT_FALSE(store_.Exists(path));
    // Four calls, one error each: the loading methods must not log a second error on top of the
    // refusal.
    EXPECT_EQ(log.CountErrors(), 4);
  }
}

TEST_F(ResourceStoreTest, LoadsTextAndFollowsLinksThatStayInside) {
  CaptureLog log;
  EXPECT_EQ(store_.LoadText("texts/hello.txt"), "Hello, world!\n");
  EXPECT_EQ(store_.LoadText("./texts/hello.txt"), "Hello, world!\n");
  EXPECT_EQ(store_.LoadText("texts/alias.txt"), "Hello, world!\n");
  EXPECT_TRUE(store_.Exists("texts/hello.txt"));
  EXPECT_FALSE(store_.Exists("texts/missing.txt"));
  // A folder does not count as an existing resource. Neither this nor the missing file is an
  // error, as the count below confirms.
  EXPECT_FALSE(store_.Exists("texts"));
  EXPECT_EQ(log.CountErrors(), 0);
  const auto resolved = store_.Resolve("texts/hello.txt");
  ASSERT_TRUE(resolved.has_value());
  EXPECT_TRUE(resolved->is_absolute());
  EXPECT_TRUE(std::filesystem::equivalent(*resolved, root_ / "texts" / "hello.txt"));
}

TEST_F(ResourceStoreTest, LoadsJsonKeepingMemberOrder) {
  const auto json = store_.LoadJson("tables/ranks.json");
  ASSERT_TRUE(json.has_value());
  std::vector<std::string> keys;
  for (const auto& [key, value] : json->items()) keys.push_back(key);
  // The order of the file, not of the alphabet; a container that sorts its keys would give alpha,
  // mid, zeta.
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(json->at("mid").begin().key(), "b");
  EXPECT_EQ((*json)["zeta"], 1);
}

TEST_F(ResourceStoreTest, InvalidJsonAndMissingFilesLogAndGiveNothing) {
  // The last path exists and can be read, but its text is not JSON.
  for (const char* path : {"tables/broken.json", "tables/missing.json", "texts/hello.txt"}) {
    SCOPED_TRACE(path);
    CaptureLog log;
    EXPECT_EQ(store_.LoadJson(path), std::nullopt);
    EXPECT_TRUE(log.Contains(path, Engine::LogLevel::Error));
  }
}

TEST_F(ResourceStoreTest, DefaultRootPrefersTheEnvironment) {
  TestSupport::ScopedEnvironment environment;
  environment.Set("TALLYQUEST_ASSETS_DIR", root_.string());
  EXPECT_EQ(ResourceStore::DefaultRoot(), root_);
  // Without it, the assets folder of this checkout.
  environment.Unset("TALLYQUEST_ASSETS_DIR");
  EXPECT_TRUE(std::filesystem::is_regular_file(ResourceStore::DefaultRoot() / "settings.json"));
}

TEST_F(ResourceStoreTest, CurrentIsInstalledBySetCurrent) {
  ASSERT_EQ(ResourceStore::Current(), nullptr);
  EXPECT_EQ(ResourceStore::SetCurrent(&store_), nullptr);
  EXPECT_EQ(ResourceStore::Current(), &store_);
  // Uninstalls the store before the fixture destroys it, so Current is not left pointing at a dead
  // object.
  EXPECT_EQ(ResourceStore::SetCurrent(nullptr), &store_);
}

}  // namespace
