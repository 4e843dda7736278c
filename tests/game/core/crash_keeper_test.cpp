/*
 * Checks the text a crash container reports and the marks that catch a type entered twice. The
 * first test logs both through a container and through CrashKeeper, then compares the whole
 * report. The second takes the shared marks through failure, clearing and marking again, where
 * each step builds on the last.
 */
#include "game/core/crash/crash_keeper.h"

#include "engine/loop/time.h"
#include "game/core/crash/recursion_safeguard.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using CrashKeeperTest = EngineTest;

struct Harbour final : virtual Object {};
struct Lighthouse final : virtual Object {};

TEST_F(CrashKeeperTest, AContainerReportsItsLogAndWhatIsCheckedInWithItsOwnLines) {
  // One reading stands for every stamp in the expected text, so the test needs DeviceNow to give
  // the same text throughout.
  const std::string now = Time::DeviceNow().ToText();
  const auto container = CrashKeeper::CreateContainer("Session");
  container->SetContainerLog("Release");
  container->SetContainerLog("ServiceLocator");
  const auto harbour = New<Harbour>();
  const auto lighthouse = New<Lighthouse>();
  container->CheckIn(*harbour);
  // A repeated check-in adds no second Run line.
  container->CheckIn(*harbour);
  container->CheckIn(*lighthouse);
  EXPECT_TRUE(container->TrySetLog(*harbour, "Moored"));
  // Takes the lighthouse's line out of the report as well, and a later log for it is refused.
  container->CheckOut(*lighthouse);
  EXPECT_FALSE(container->TrySetLog(*lighthouse, "Lit"));
  // Finds the container by the object checked in, so the line lands under Harbour's.
  CrashKeeper::FindContainerAndSetLog(*harbour, "Loaded");

  EXPECT_EQ(container->Report(), "Session\r\n" + now + "\r\n" + now + " Container: Release" + now +
                                     " Container: ServiceLocator\r\n" + now + " Run " + FullTypeName(typeid(Harbour)) +
                                     "\r\n" + now + " -> Moored\r\n" + now + " -> Loaded");
}

TEST_F(CrashKeeperTest, ATypeMarkedTwiceNamesTheChainAndLeavesTheMarksAsTheyWere) {
  const std::string harbour = FullTypeName(typeid(Harbour));
  const std::string lighthouse = FullTypeName(typeid(Lighthouse));
  RecursionSafeguard::CheckRecursionService(typeid(Harbour));
  RecursionSafeguard::CheckRecursionService(typeid(Lighthouse));
  RecursionSafeguard::CheckRecursionProvider(typeid(Harbour));  // A provider's marks are apart.
  try {
    RecursionSafeguard::CheckRecursionService(typeid(Harbour));
    ADD_FAILURE() << "a second mark must fail";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), ("Detected recursion: " + harbour + "->" + lighthouse + "->" + harbour).c_str());
  }
  // The refused mark was not added, so code that catches the error has no extra mark to clear.
  EXPECT_EQ(RecursionSafeguard::Current().Services, (std::vector{harbour, lighthouse}));

  RecursionSafeguard::ClearRecursionCheckService(typeid(Harbour));
  RecursionSafeguard::ClearRecursionCheckService(typeid(Harbour));  // An unmarked type is passed over.
  // Would throw if clearing had left the earlier mark in place.
  RecursionSafeguard::CheckRecursionService(typeid(Harbour));
  RecursionSafeguard::Clear();
  EXPECT_TRUE(RecursionSafeguard::Current().Services.empty());
  EXPECT_TRUE(RecursionSafeguard::Current().Providers.empty());
}

}  // namespace
}  // namespace Tidewell
