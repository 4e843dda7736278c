/*
 * Checks the file helpers against real files under the persistent data folder, and the zip helper
 * against an archive in memory. The cases are mostly refusals: a failing callback, a file where a
 * folder is needed, a copy onto an existing file, an entry name that does not match.
 */
#include "base/bytes/zip_utility.h"
#include "game/core/files/data_folders.h"
#include "game/core/files/file_utility.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using FileUtilityTest = EngineTest;

TEST_F(FileUtilityTest, AFailingCallbackLosesNothing) {
  PersistentDataUtility::WriteBytes("a/b/queue", "kept");
  const std::string path = PersistentDataUtility::GetPath("a/b/queue");
  // The exception from the callback reaches the caller, and it comes before the old content is
  // touched.
  EXPECT_THROW(Await(FileUtility::ReadAndWriteText(path, {}, []() -> std::string { throw Error("no"); })), Error);
  EXPECT_EQ(FileUtility::ReadText(path), "kept");
  // Without callbacks the call still succeeds and writes an empty text over "kept".
  EXPECT_TRUE(Await(FileUtility::ReadAndWriteText(path, {}, {})));
  EXPECT_EQ(FileUtility::ReadText(path), "");
  // The path is a file, so nothing can be created below it; the answer is false, not an exception.
  EXPECT_FALSE(Await(FileUtility::ReadAndWriteText(path + "/below", {}, {})));
}

TEST_F(FileUtilityTest, ParentPaths) {
  // A slash at the end does not count as a level, a path without a slash is its own parent, and
  // "a//b" is cut at its last slash only.
  for (const auto& [path, parent] : {std::pair{"a/b/c/", "a/b"}, {"abc", "abc"}, {"/abc", ""}, {"a//b", "a/"}})
    EXPECT_EQ(PathUtility::GetParentPath(path), parent);
  EXPECT_EQ(PathUtility::GetParentPath("a/b/c", 0), "a/b/c");
  // Three levels are asked for but the path has two to give, so the cut stops at "a".
  EXPECT_EQ(PathUtility::GetParentPath("a/b/c", 3), "a");
  EXPECT_EQ(PathUtility::GetParentPath("a|b", 1, '|'), "a");
}

TEST_F(FileUtilityTest, FoldersAndCopiesRefuseWhatIsInTheWay) {
  PersistentDataUtility::WriteBytes("old", "old");
  PersistentDataUtility::WriteBytes("new", "new");
  const std::string old = PersistentDataUtility::GetPath("old");
  EXPECT_THROW(FileUtility::CopyFile(PersistentDataUtility::GetPath("new"), old), Error);
  EXPECT_EQ(FileUtility::ReadText(old), "old");
  EXPECT_TRUE(DirectoryUtility::Create(PersistentDataUtility::Path()));
  EXPECT_FALSE(DirectoryUtility::Create(old + "/inside"));
  EXPECT_FALSE(Await(FileUtility::ReadAndWriteText(PersistentDataUtility::GetPath("none"), {}, {}, 0)));
  EXPECT_FALSE(PersistentDataUtility::Exists("none"));
}

TEST_F(FileUtilityTest, ZipEntriesAreFoundByTheirFullName) {
  const std::string content(50'000, 'x');
  const std::string archive = ZipUtility::Pack("dir/x.json", content);
  EXPECT_EQ(ZipUtility::Unpack("dir/x.json", archive), content);
  // A name that matches no entry gives an empty text, while the archive cut to 40 bytes below
  // throws.
  EXPECT_EQ(ZipUtility::Unpack("x.json", archive), "");
  EXPECT_THROW(ZipUtility::Unpack("dir/x.json", archive.substr(0, 40)), FormatError);
}

}  // namespace Tidewell
