#include "engine/mobile/purchase_store.h"

#include "engine/device/platform.h"
#include "engine/device/system_language.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using PurchaseStoreTest = EngineTest;

// The store's sheet and its prices speak the language of the products' titles, whatever the device speaks, so that a
// German title never stands in an English question.
TEST_F(PurchaseStoreTest, TheSheetSpeaksTheLanguageOfItsTitles) {
  const auto desktop = New<RecordingDesktop>();
  Platform::SetDesktop(desktop);
  PurchaseStore::Open();
  SystemLanguage::SetCurrent("en");

  for (const auto& [language, title, price, question, buy] :
       {std::tuple{"en", "Diamonds", "$1.99", "Buy Diamonds for $1.99?", "Buy"},
        {"de", "Diamanten", "1,99 $", "Diamanten für 1,99 $ kaufen?", "Kaufen"}}) {
    PurchaseStore::SetProducts({{.StoreId = "pouch", .Title = title, .UsdPrice = 1.99}}, language);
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
