#include "engine/mobile/purchase_store.h"

#include "engine/device/platform.h"
#include "engine/device/system_language.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using PurchaseStoreTest = EngineTest;

// The store's sheet and its prices speak the device's language, as a phone's store does.
TEST_F(PurchaseStoreTest, TheSheetSpeaksTheDevicesLanguage) {
  const auto desktop = New<RecordingDesktop>();
  Platform::SetDesktop(desktop);
  PurchaseStore::Open();
  PurchaseStore::SetProducts({{.StoreId = "pouch", .Title = "Diamonds", .UsdPrice = 1.99}});

  for (const auto& [language, price, question, buy] : {std::tuple{"en", "$1.99", "Buy Diamonds for $1.99?", "Buy"},
                                                       {"de", "1,99 $", "Diamonds für 1,99 $ kaufen?", "Kaufen"}}) {
    SystemLanguage::SetCurrent(language);
    EXPECT_EQ(PurchaseStore::PriceText("pouch"), price);
    const Task<StoreOutcome> purchase = PurchaseStore::Buy("pouch");
    Await(purchase);
    ASSERT_FALSE(desktop->ShownBoxes.empty());
    EXPECT_EQ(desktop->ShownBoxes.back().Message, question);
    EXPECT_EQ(desktop->ShownBoxes.back().Buttons.at(0), buy);
    EXPECT_EQ(purchase.Result().Result, StoreOutcome::Kind::Cancelled);
  }
  EXPECT_EQ(PurchaseStore::PriceText("unknown"), std::nullopt);
}

}  // namespace Tidewell
