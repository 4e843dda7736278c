/*
 * Runs the paid dial spins that wear down the resource of one map spot until its photo is due.
 * SetLocationItem opens the dial for a spot and hands the popup model callbacks, through which the
 * popup asks for payment, the angle to turn, the progress and the end of the hunt. A spin is
 * settled when it is paid: the drawn segment's number comes off the resource and the next segment
 * is drawn and stored, so the turning ring merely shows a result already written. When the dial
 * hides, a finished hunt goes on to its photo and an unfinished one gets its bubble back.
 */
#include "game/photo_hunt/photo_hunt_provider.h"

#include <cmath>
#include <utility>

#include "base/json/json.h"
#include "engine/loop/engine.h"
#include "engine/render/sprite.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/log/log.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/photo_hunt/photo_hunt_popups.h"
#include "game/photo_hunt/photo_hunt_state.h"
#include "game/photo_hunt/photo_hunt_trait.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

// Weighted draw: the fraction marks a point on the summed weights, and the segment that covers it
// wins. Weights 1, 0, 3 with fraction 0.5 give a total of 4 and a target of 2; index 0 brings the
// sum to 1, index 1 is skipped, index 2 brings it to 4 and is returned. An empty list, or one
// without a positive weight, gives nullopt.
std::optional<int> PhotoHuntUtility::GetRandomIndex(const std::vector<ProbabilityNumberPair>& pairs, float fraction) {
  float total = 0;
  std::optional<int> last;
  for (const auto& pair : pairs)
    if (pair.Probability() > 0) total += pair.Probability();
  const float target = total * fraction;
  float sum = 0;
  for (size_t index = 0; index < pairs.size(); ++index) {
    // Written as a negation so that a NaN weight is skipped too, just as it is left out of the
    // total above.
    if (!(pairs[index].Probability() > 0)) continue;
    if (target <= 0) return static_cast<int>(index);
    sum += pairs[index].Probability();
    last = static_cast<int>(index);
    if (sum >= target) return last;
  }
  return last;  // Rounding left the sum short of the target: the last candidate.
}

std::optional<int> PhotoHuntUtility::GetRandomIndex(const std::vector<ProbabilityNumberPair>& pairs) {
  return GetRandomIndex(pairs, Engine::Current().GetRandom().Range(0.0f, 1.0f));
}

// Two full turns (720) plus the segment's offset. With 8 segments the step is 45, so index 3 gives
// 3 * 45 + 720 = 855 degrees.
float PhotoHuntUtility::GetRotationAngle(int resultIndex, size_t pairCount) {
  const int step = pairCount == 0 ? 0 : 360 / static_cast<int>(pairCount);
  return static_cast<float>(resultIndex * step + 720);
}

// The resource counts down, so progress is what has gone from the target: target 100 with 30 left
// reads as 70 of 100.
std::pair<uint32_t, uint32_t> PhotoHuntUtility::GetProgress(uint32_t targetValue, uint32_t resource) {
  return {targetValue - resource, targetValue};
}

// With a target of 100, a resource of 30 gives 70 >= 100, not complete; a resource of 0 gives 100
// >= 100, complete.
bool PhotoHuntUtility::IsComplete(uint32_t targetValue, uint32_t resource) {
  return targetValue - resource >= targetValue;
}

namespace {

// Key in the spot's saved data for the segment that its next spin will land on. Under another key,
// indexes already saved would no longer be found and would be drawn again.
constexpr char PHOTO_HUNT_INDEX_KEY[] = "photoHuntIndex";

class PhotoHuntProvider final : public BaseProvider, public IPhotoHuntProvider {
public:
  // Moves the provider to another spot, dropping the dial of the previous one first; null just
  // drops it. The checks come before the zoom is locked, since an early return shows no popup
  // whose hiding would unlock it.
  void SetLocationItem(const Ref<ILocationItem>& locationItem) override {
    Forget();
    _locationItem = locationItem;
    if (!locationItem) return;
    _photoHuntTrait = locationItem->TryGetTrait<IPhotoHuntTrait>();
    if (!_photoHuntTrait) return Log::Error("PhotoHuntTrait not found");
    const auto& pairs = _photoHuntTrait->ProbabilityNumberPairs();
    // Fraction 1 makes this a plain test for a positive weight. The optional is tested, not the
    // index, so a draw of 0 still passes.
    if (!PhotoHuntUtility::GetRandomIndex(pairs, 1)) {
      // Nothing could ever be drawn: no hunt starts on this spot.
      Log::Error("The photo hunt of " + locationItem->Uid() + " has no segment of positive weight");
      return Forget();
    }

    if (_cameraController) _cameraController->SetZoomActive(false);
    // A valid stored index is kept, so closing and reopening the dial does not change what the
    // next spin brings.
    if (!IsIndex(PhotoHuntIndex())) SetPhotoHuntIndex(*PhotoHuntUtility::GetRandomIndex(pairs));

    const auto model = CreatePhotoHuntPopupModel();
    _photoHuntWindowPresenter =
        New<SimpleUiElementPresenter<PhotoHuntPopupModel>>(model, _photoHuntTrait->OverridePopupReference());
    _photoHuntWindowPresenter->ShowTarget();

    Message::Camera::Zoom::Update::Publish({.OrthographicSize = _photoHuntTrait->Zoom()});
    if (const auto state = locationItem->RawState(); state && state->View() && state->View()->GameObject()) {
      Vector3 position = state->View()->GameObject()->Position();
      position.X += _photoHuntTrait->FocusOffset().X;
      position.Y += _photoHuntTrait->FocusOffset().Y;
      Message::Camera::Position::FocusToPosition::Publish({.WorldPosition = position});
    }
    // The bubble stays away while the dial is up; OnHidePopup brings it back if the hunt goes on.
    if (const auto state = HuntState()) state->SetBubbleActivity(false);
  }

private:
  Task<> OnRun() override {
    if (const auto container = CameraUtility::GetCameraContainer())
      _cameraController = container->GetCameraController();
    co_return;
  }

  void OnRelease() override { Forget(); }

  // Clears the spot before disposing of the presenter, so that if OnHidePopup runs during Dispose
  // it finds no state and touches neither bubble nor photo. The exchange empties the member first,
  // so a nested call cannot dispose of the presenter twice.
  void Forget() {
    _locationItem = nullptr;
    _photoHuntTrait = nullptr;
    if (const auto presenter = std::exchange(_photoHuntWindowPresenter, nullptr)) presenter->Dispose();
  }

  // Null without a spot, and also when the spot's current state is of another kind, so callers
  // must test it.
  Ref<PhotoHuntableItemState> HuntState() const {
    return _locationItem ? As<PhotoHuntableItemState>(_locationItem->RawState()) : nullptr;
  }

  // Needs _photoHuntTrait to be set.
  bool IsIndex(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _photoHuntTrait->ProbabilityNumberPairs().size();
  }

  // -1 while none is drawn. Any stored number is read; one that is no index of the dial is drawn again.
  int PhotoHuntIndex() const { return StoredIndex(*_locationItem); }

  static int StoredIndex(const ILocationItem& item) {
    const Json* const value = item.Model()->Data().Find(PHOTO_HUNT_INDEX_KEY);
    if (!value || !value->IsNumber()) return -1;
    const double number = value->As<double>();
    // The bounds come before the cast because converting a double outside the range of int is
    // undefined. Fractions are cut: 2.7 reads as 2.
    return std::isfinite(number) && std::abs(number) < 1e9 ? static_cast<int>(number) : -1;
  }

  void SetPhotoHuntIndex(int index) const { StoreIndex(_locationItem, index); }

  static void StoreIndex(const Ref<ILocationItem>& item, int index) {
    const auto record = item->Model();
    record->Data().Set(PHOTO_HUNT_INDEX_KEY, index);
    UpdateModelCommand<ILocationItemsModel>(
        [record](const Ref<ILocationItemsModel>& items) { items->SetLocationItemModel(record->ItemId(), record); })
        .Execute()
        .Forget();
  }

  Ref<PhotoHuntPopupModel> CreatePhotoHuntPopupModel() {
    const auto model = New<PhotoHuntPopupModel>();
    // ButtonClick, TrySpendEnergy and Progress work on the provider's current spot. RotationEnd
    // and CheckComplete hold their own item and trait instead, because a dial closed in mid-turn
    // calls them after it hides, when the provider may have been given another spot or none.
    model->ButtonClick = Bind(this, &PhotoHuntProvider::OnClick);
    // The spin was counted when it was paid for; its end only reads the spot it was paid on.
    model->RotationEnd = Bind(this, [item = _locationItem, trait = _photoHuntTrait] {
      return Task<std::pair<uint32_t, uint32_t>>::FromResult(GetProgressOf(*item, *trait));
    });
    model->CheckComplete =
        Bind(this, [this, item = _locationItem, trait = _photoHuntTrait] { return TryComplete(item, trait); });
    model->TrySpendEnergy = Bind(this, &PhotoHuntProvider::TrySpendEnergy);
    model->Progress = Bind(this, &PhotoHuntProvider::GetProgress);
    model->Price = _photoHuntTrait->Price();
    model->OnHide = Bind(this, &PhotoHuntProvider::OnHidePopup);
    for (const auto& pair : _photoHuntTrait->ProbabilityNumberPairs()) model->PossibleResults.push_back(pair.Number());
    if (const auto state = HuntState())
      if (const auto& reward = state->Config().AttachmentContainer())
        model->Rewards = reward->GetAttachmentsOf<IItemConsumableAttachment>();
    return model;
  }

  // The angle of the segment that the paid spin drew.
  float OnClick() const {
    // Relies on TrySpendEnergy having set _resultIndex just before.
    if (!_photoHuntTrait) return 0;
    return PhotoHuntUtility::GetRotationAngle(_resultIndex, _photoHuntTrait->ProbabilityNumberPairs().size());
  }

  Task<bool> TrySpendEnergy() {
    // Local copies, since the members may change to another spot during the waits below.
    const auto item = _locationItem;
    const auto trait = _photoHuntTrait;
    if (!item || !trait || !trait->Consumable()) co_return false;
    const auto consumable = trait->Consumable();
    const int count = ConsumableUtility::GetConsumableCount(consumable->Uid());
    // The sign is tested first: cast to unsigned, -1 would become 4294967295 and pass as plenty.
    if (count < 0 || static_cast<uint32_t>(count) < trait->Price()) {
      Message::Location::OutOfEnergy::Publish();
      try {
        co_await BuyBankConsumableCommand{consumable}.Execute();
      } catch (const CancelledError&) {
        // The bank was closed: the next tap asks again.
      }
      // Even after a purchase this tap pays for nothing; the player taps again to spin.
      co_return false;
    }
    co_await SetConsumablesCommand{.Consumables = {{consumable, count - static_cast<int>(trait->Price())}},
                                   .LocationUid = LocationUtility::GetCurrentLocationUid(),
                                   .SourceActionName = "location_item",
                                   .SourceObjectName = item->Model()->Uid()}
        .Execute();
    // A spin spends energy like any other work, and the season's tasks that count spent energy count it.
    if (trait->Price() > 0)
      Message::BattlePass::Task::ResourcesChanged::Publish(
          {.Consumables = {{consumable, -static_cast<int>(trait->Price())}}});
    // The energy and what it bought are written together, so that a trip, a restart or a kill while the dial turns
    // keeps both or neither.
    const auto& pairs = trait->ProbabilityNumberPairs();
    // Must be read before CountSpin, which overwrites the stored index with the next spin's.
    const int stored = StoredIndex(*item);
    const bool isIndex = stored >= 0 && static_cast<size_t>(stored) < pairs.size();
    const int drawn = isIndex ? stored : PhotoHuntUtility::GetRandomIndex(pairs).value_or(0);
    CountSpin(item, *trait, drawn);
    // Another spot tapped meanwhile has its own dial: this one's spin is counted, and does not turn there.
    if (item != _locationItem) co_return false;
    // Kept apart from the stored index, which by now belongs to the next spin; the ring must turn
    // to the one just paid for.
    _resultIndex = drawn;
    co_return true;
  }

  // Takes the drawn segment's number off the spot's resource and draws the next spin's segment.
  static void CountSpin(const Ref<ILocationItem>& item, const IPhotoHuntTrait& trait, int resultIndex) {
    const auto& pairs = trait.ProbabilityNumberPairs();
    const bool valid = resultIndex >= 0 && static_cast<size_t>(resultIndex) < pairs.size();
    const uint32_t number = valid ? static_cast<uint32_t>(pairs[static_cast<size_t>(resultIndex)].Number()) : 0;
    const uint32_t resource = GetResource(*item->Model());
    // Stops at zero, as unsigned subtraction would wrap: 5 left and a drawn 8 store 0, which
    // completes the hunt.
    UpdateLocationItemResourceCommand{item, ToStoredResource(resource < number ? 0 : resource - number)}
        .Execute()
        .Forget();
    StoreIndex(item, PhotoHuntUtility::GetRandomIndex(pairs).value_or(0));
  }

  static std::pair<uint32_t, uint32_t> GetProgressOf(const ILocationItem& item, const IPhotoHuntTrait& trait) {
    return PhotoHuntUtility::GetProgress(trait.TargetValue(), GetResource(*item.Model()));
  }

  std::pair<uint32_t, uint32_t> GetProgress() const {
    // Without a spot this is 0 of 0, which the popup draws as an empty bar.
    if (!_locationItem || !_photoHuntTrait) return {};
    return GetProgressOf(*_locationItem, *_photoHuntTrait);
  }

  bool CheckCompletion() const {
    if (!_locationItem || !_photoHuntTrait) return false;
    return PhotoHuntUtility::IsComplete(_photoHuntTrait->TargetValue(), GetResource(*_locationItem->Model()));
  }

  // The spot pays when its photo is taken, which the photo's popup does once the dial has gone.
  bool TryComplete(const Ref<ILocationItem>& item, const Ref<IPhotoHuntTrait>& trait) {
    // Judges the spot it is given, not the current one, so a spin on a dial already closed can
    // still end its own hunt.
    if (!PhotoHuntUtility::IsComplete(trait->TargetValue(), GetResource(*item->Model()))) return false;
    if (const auto state = As<PhotoHuntableItemState>(item->RawState())) state->DisablePhotoHunt();
    return true;
  }

  void OnHidePopup() {
    // Comes before the early return, so the zoom is unlocked even when the spot is already gone.
    if (_cameraController) _cameraController->SetZoomActive(true);
    const auto state = HuntState();
    if (!state || !_photoHuntTrait) return;
    // The last spin came off the resource when it was paid, so a dial closed while still turning
    // already counts as complete here.
    if (CheckCompletion())
      state->ShowPhoto();
    else
      state->SetBubbleActivity(true);
  }

  Ref<ILocationItem> _locationItem;
  // Can be null while _locationItem is set, when the spot has no such trait; hence the methods
  // that test both.
  Ref<IPhotoHuntTrait> _photoHuntTrait;
  Ref<IUiElementPresenter> _photoHuntWindowPresenter;
  // Stays null when OnRun finds no camera container; the zoom is then left alone.
  Ref<ICameraController> _cameraController;
  int _resultIndex = 0;

  STORED(PhotoHuntProvider, BaseProvider);
};

}  // namespace

REGISTER_STORED(PhotoHuntProvider);
REGISTER_STORED(PhotoHuntTrait);

}  // namespace Tidewell
