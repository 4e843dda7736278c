#include "base/bytes/zip_utility.h"
#include "game/core/files/data_folders.h"
#include "game/core/files/file_utility.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using FileUtilityTest = EngineTest;

TEST_F(FileUtilityTest, AFailingCallbackLosesNothing) {
  PersistentDataUtility::WriteBytes("a/b/queue", "kept");
  const std::string path = PersistentDataUtility::GetPath("a/b/queue");
  EXPECT_THROW(Await(FileUtility::ReadAndWriteText(path, {}, []() -> std::string { throw Error("no"); })), Error);
  EXPECT_EQ(FileUtility::ReadText(path), "kept");
  EXPECT_TRUE(Await(FileUtility::ReadAndWriteText(path, {}, {})));
  EXPECT_EQ(FileUtility::ReadText(path), "");
  EXPECT_FALSE(Await(FileUtility::ReadAndWriteText(path + "/below", {}, {})));
}

TEST_F(FileUtilityTest, ParentPaths) {
  for (const auto& [path, parent] : {std::pair{"a/b/c/", "a/b"}, {"abc", "abc"}, {"/abc", ""}, {"a//b", "a/"}})
    EXPECT_EQ(PathUtility::GetParentPath(path), parent);
}

TEST_F(FileUtilityTest, ZipEntriesAreFoundByTheirFullName) {
  const std::string content(50'000, 'x');
  const std::string archive = ZipUtility::Pack("dir/x.json", content);
  EXPECT_EQ(ZipUtility::Unpack("dir/x.json", archive), content);
  EXPECT_EQ(ZipUtility::Unpack("x.json", archive), "");
  EXPECT_THROW(ZipUtility::Unpack("dir/x.json", archive.substr(0, 40)), FormatError);
}

}  // namespace Tidewell
