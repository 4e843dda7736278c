/*
 * Drives the contract queue of a single item through ItemContractsTimePresenter while game time
 * passes. The fixture sets up the item before the game starts, and StartWithAQueue then starts the
 * game, attaches a presenter and fills three slots. The contracts live in the item's model, so
 * they outlast a presenter, and tests read them back as a string such as "CPW".
 */
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

class ContractPresenterTest : public ItemsTest {
protected:
  ContractPresenterTest() {
    Bread->SetAddress("Contracts/bread");
    AddPlainItem("stool");
    SetLayout(R"({ "ItemId": 1, "Uid": "stool", "State": "idle", "Column": 20, "Row": 20 })");
  }

  void Present() {
    // The old presenter is shut down first, so that two of them do not work on the same contracts.
    if (Presenter) Presenter->Dispose();
    Presenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Item("stool"));
  }

  // Three contracts, ready one, two and three minutes from now.
  void StartWithAQueue() {
    StartGame();
    Present();
    for (int slot = 0; slot < 3; ++slot) {
      Presenter->CreateEmptyContract();
      const DateTime ready = Presenter->GetTimeService()->CurrentTime() + (slot + 1) * 1min;
      // Only the first slot is started; the others are queued behind it, due at 2 and 3 minutes.
      slot == 0 ? Presenter->StartContract(Slot(slot), Bread, ready)
                : Presenter->QueueUpContract(Slot(slot), Bread, ready);
    }
  }

  // Looks the contract up in the model at each call; an index past the end throws.
  static Ref<Contract> Slot(size_t index) { return Item("stool")->Model()->Contracts().at(index); }

  // A letter for each slot: Completed, Processing, Waiting or Empty.
  static std::string Slots() {
    std::string letters;
    for (const auto& each : Item("stool")->Model()->Contracts())
      letters += each->IsCompleted()    ? 'C'
                 : each->IsProcessing() ? 'P'
                 : each->IsWaiting()    ? 'W'
                 : each->IsEmpty()      ? 'E'
                                        : '?';
    return letters;
  }

  Ref<ContractConfig> Bread = New<ContractConfig>();
  Ref<ItemContractsTimePresenter> Presenter;
};

TEST_F(ContractPresenterTest, TheQueueRunsOneAtATime) {
  StartWithAQueue();
  int allDone = 0;
  const auto watch = Presenter->AllContractsCompletedEvent.Subscribe([&] { ++allDone; });
  EXPECT_EQ(Slots(), "PWW");
  // A contract that still waits reports no time left, although it is due in two minutes.
  EXPECT_EQ(Presenter->GetTimeToReady(Slot(1)), 0s);

  RunFor(61s);
  EXPECT_EQ(Slots(), "CPW");
  // Completing a waiting contract does nothing, while completing the running one ahead of time
  // ends it and starts the next.
  Presenter->CompleteContract(Slot(2));
  EXPECT_EQ(Slots(), "CPW");
  Presenter->CompleteContract(Slot(1));
  EXPECT_EQ(Slots(), "CCP");
  RunFor(2min);
  EXPECT_EQ(Slots(), "CCC");
  EXPECT_EQ(allDone, 1);

  Presenter->ReleaseContract(Slot(0), Bread, nullptr);
  EXPECT_EQ(Slots(), "CCE");
}

TEST_F(ContractPresenterTest, ItCatchesUpOnTheTimeThatHasPassed) {
  StartWithAQueue();
  Presenter->Dispose();
  // With the presenter gone, 150 s pass without a change. The new one then ends those due at 60
  // and 120 s and leaves 180 - 150 = 30 s on the third.
  RunFor(150s);
  EXPECT_EQ(Slots(), "PWW");

  Present();
  EXPECT_EQ(Slots(), "CCP");
  EXPECT_NEAR(Presenter->GetTimeToReady(Slot(2)) / 1s, 30, 2);
}

TEST_F(ContractPresenterTest, AContractThatIsDueAtItsStartEndsWithNoTimerLeft) {
  StartWithAQueue();
  std::string heard;
  const auto runs = Presenter->ContractProcessingEvent.Subscribe([&] { heard += 'P'; });
  const auto ends = Presenter->ContractCompletedEvent.Subscribe([&] { heard += 'C'; });
  Presenter->UpdateContractTimestamp(Slot(0), Presenter->GetTimeService()->CurrentTime() - 1s);
  // The end of the first contract is heard before the start of the second, and the overdue one
  // does not announce a run of its own.
  EXPECT_EQ(heard, "CP");
  EXPECT_EQ(Slots(), "CPW");
  EXPECT_EQ(Presenter->ContractTimerHandlers().size(), 1u);
}

TEST_F(ContractPresenterTest, ContractsThatContradictThemselvesAreRepaired) {
  StartWithAQueue();
  // Slot 0 is now complete and processing at once, and slot 2 runs without an id. The new
  // presenter settles the first as completed, empties the other and lets slot 1 run.
  Slot(0)->Complete = true;
  Slot(2)->Id = "";
  Slot(2)->Processing = true;
  Present();
  EXPECT_EQ(Slots(), "CPE");
  EXPECT_FALSE(Slot(2)->Processing);
  EXPECT_EQ(TakeErrors(), 1);
}

TEST_F(ContractPresenterTest, AnItemThatIsRemovedAsItsContractEndsStaysGone) {
  StartWithAQueue();
  // The handler disposes the presenter and removes the item while CompleteContract is still
  // running, so whatever follows the event must not bring the item back into the save.
  const auto watch = Presenter->ContractCompletedEvent.Subscribe([&] {
    Presenter->Dispose();
    RemoveLocationItemCommand{Town(), {Item("stool")}}.Execute().Forget();
  });
  Presenter->CompleteContract(Slot(0));
  Presenter = nullptr;
  SaveAndRestart();
  EXPECT_TRUE(Items()->TryGetLocationItems("stool").empty());
}

}  // namespace
}  // namespace Tidewell
