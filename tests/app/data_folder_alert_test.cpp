#include "app/data_folder_alert.h"

#include "base/bytes/files.h"
#include "engine/content/built_in_content.h"
#include "engine/device/system_language.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/preferences.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

// A folder that cannot even be made, for a file stands in its way.
TEST(DataFolderLockTest, AFolderThatCannotBeWrittenIsSaidApart) {
  const TemporaryFolder folder;
  WriteFileAtomically(folder.Path() + "/file", "");
  EXPECT_THROW(DataFolderLock lock(folder.Path() + "/file/tidewell"), UnwritableDataFolderError);
}

// The box speaks the language chosen in the game, which the folder's preferences keep, else the system's.
TEST_F(GameTest, TheUnwritableFolderIsSaidInThePlayersLanguage) {
  BuiltInContent::Open(GameOptions.ContentFolder + "/builtin");
  const MessageBox english = UnwritableDataFolderBox("/media/farm");
  EXPECT_EQ(english.Title, "Can't save");
  EXPECT_TRUE(english.Message.starts_with("Tidewell can't save its game in /media/farm, so it can't start."))
      << english.Message;
  EXPECT_EQ(english.Buttons, std::vector<std::string>{"OK"});

  SystemLanguage::SetCurrent("de");
  EXPECT_EQ(UnwritableDataFolderBox("/media/farm").Title, "Speichern nicht möglich");
  Preferences::SetString("LAST_SELECTED_LANGUAGE", "EN");
  EXPECT_EQ(UnwritableDataFolderBox("/media/farm").Title, "Can't save");
  SystemLanguage::SetCurrent("en");
  Preferences::SetString("LAST_SELECTED_LANGUAGE", "DE");
  EXPECT_TRUE(
      UnwritableDataFolderBox("/media/farm").Message.starts_with("Tidewell kann sein Spiel nicht in /media/farm"));
}

}  // namespace
}  // namespace Tidewell
