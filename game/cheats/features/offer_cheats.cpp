/*
 * Gives testers two tools for offers. The panel reads the player's spending figures from the
 * profile into text fields, and its buttons parse the fields back and write them through profile
 * and consumable commands, or ask the offers provider to clear or update its offers. The other
 * tool lists the cascade offers held, waits for a choice, skips the cascade offers that run and
 * starts the chosen one. Data reaches a popup through its model, which the cheat fills before
 * showing it. Work begun by a tap runs as a detached task, so what it needs is copied or held by
 * reference count.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/scene/scene_object.h"
#include "game/cheats/features/offer_cheat_rules.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/button_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

std::optional<uint32_t> OfferCheatRules::ParseFieldValue(std::string_view text) {
  // The bounds are checked on the wider parsed number before the cast, which would otherwise wrap:
  // "4294967295" passes, while "4294967296" and "-1" are refused.
  const auto value = ParseInteger(text);
  if (!value || *value < 0 || *value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

int64_t OfferCheatRules::DaysSinceLastPurchase(DateTime now, uint32_t lastPurchaseDate) {
  // The cast cuts toward zero, so 47 hours give 1 day, and a purchase stamped a few hours after
  // `now` gives 0.
  return std::chrono::duration_cast<Days>(now - DateTime::FromUnixSeconds(lastPurchaseDate)).count();
}

uint32_t OfferCheatRules::LastPurchaseDateFor(DateTime now, uint32_t daysAgo) {
  // Starting from midnight keeps the figure stable when it is read back. With `now` at 15:30 on
  // the 10th and 3 days, the result is 00:00 on the 7th, and DaysSinceLastPurchase counts 3 again
  // until that day ends.
  const DateTime midnight = now.Date();
  // Further back than the epoch reads as never.
  if (DaysSinceLastPurchase(midnight, 0) < daysAgo) return 0;
  return ToServerTime(midnight - Days(daysAgo));
}

namespace {

// Compared letter for letter with an offer's ClassName(), both when the choice is filled and when
// running offers are skipped, so the spelling decides what both steps find.
constexpr char CascadeOfferClass[] = "CascadOffer";
constexpr char Source[] = "cheat";

}  // namespace

// A prepared spending profile: its button copies the two figures into the panel.
class OfferCheatPreset {
public:
  const std::string& Id() const { return _id; }
  const std::string& Title() const { return _title; }
  int32_t RealSpent() const { return _realSpent; }
  int32_t LastSpentDay() const { return _lastSpentDay; }

private:
  std::string _id;
  std::string _title;
  // Signed here, while the panel's fields accept unsigned numbers: a negative figure would be
  // copied into its field and then refused when the settings are applied.
  int32_t _realSpent = 0;
  int32_t _lastSpentDay = 0;

  STORED_RECORD(_id, _title, _realSpent, _lastSpentDay);
};

class ShowOffersCheatPopupModel final : public BaseUiElementModel {
public:
  std::vector<OfferCheatPreset> Presets;
};

// One preset's button in the panel.
class OffersCheatPresetItem final : public Component {
public:
  const Ref<TextTarget>& Text() const { return _text; }
  const Ref<Button>& GetButton() const { return _button; }

private:
  Ref<TextTarget> _text;
  Ref<Button> _button;

  STORED(OffersCheatPresetItem, Component, _text, _button);
};

// What the offers server is told of the player: the money spent, the days since the last purchase, and the piggy
// bank's diamonds; and the offers held, dropped or asked for again.
class ShowOffersCheatPopup final : public BaseUiElement<ShowOffersCheatPopupModel> {
  Task<> OnCreateElement() override {
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    // The handlers are subscribed after the config has loaded, so a tap on the piggy bank button
    // cannot come before `_fakeDiamondConfig` has its value.
    _timeService = Session::Service::Get<ITimeService>();
    // A player who never paid has the date 0, so the field shows the days since the epoch. Applied
    // unchanged on the same day, that figure leads back to 0.
    const int64_t days = OfferCheatRules::DaysSinceLastPurchase(ITimeService::Now(), state->LastPurchaseDate());
    _fakeDiamondConfig = co_await Global::Config::Consumable::LoadPiggyBankDiamondConfig();

    _realSpentField->SetTextWithoutNotify(std::to_string(state->AcquisitionTotalCost()));
    _lastSpentDayField->SetTextWithoutNotify(std::to_string(days));
    // A missing config shows as 0 here, and SetPiggySettings then writes nothing.
    _fakeDiamondsField->SetTextWithoutNotify(
        std::to_string(_fakeDiamondConfig ? ConsumableUtility::GetConsumableCount(_fakeDiamondConfig->Uid()) : 0));

    EngineEvents() += _customSettingsButton->OnClick.Subscribe(this, &ShowOffersCheatPopup::SetCustomSettings);
    EngineEvents() += _piggySettingsButton->OnClick.Subscribe(this, &ShowOffersCheatPopup::SetPiggySettings);
    EngineEvents() += _clearOffersButton->OnClick.Subscribe(this, &ShowOffersCheatPopup::ClearOffers);
    EngineEvents() += _getOffersButton->OnClick.Subscribe(this, &ShowOffersCheatPopup::GetOffers);
    SetupPresets();
    co_await BaseUiElement::OnCreateElement();
  }

  void SetupPresets() {
    const Ref<SceneObject> parent = _presetItemTemplate->Owner()->Parent();
    // The template is switched on while it is copied and off again after the loop, so that the
    // copies are what the tester sees. With no presets it still ends up hidden.
    _presetItemTemplate->Owner()->SetActive(true);
    for (const OfferCheatPreset& preset : Model()->Presets) {
      const Ref<OffersCheatPresetItem> item = Instantiate(_presetItemTemplate, parent);
      item->Text()->SetText(preset.Title());
      // The texts are made here and captured by value, because the handler runs long after this
      // loop's locals are gone. A tap just fills the two fields; the profile changes when the
      // custom settings button is pressed.
      const std::string realSpent = std::to_string(preset.RealSpent());
      const std::string lastSpentDay = std::to_string(preset.LastSpentDay());
      EngineEvents() += item->GetButton()->OnClick.Subscribe(this, [this, realSpent, lastSpentDay] {
        _realSpentField->SetText(realSpent);
        _lastSpentDayField->SetText(lastSpentDay);
      });
    }
    _presetItemTemplate->Owner()->SetActive(false);
  }

  // Reads a field for the setters below. Bad text is logged with the name of the field's scene
  // object, and the empty result tells the caller to stop.
  static std::optional<uint32_t> ExtractValue(const Ref<InputField>& field) {
    const auto value = OfferCheatRules::ParseFieldValue(field->Text());
    if (!value) Log::Error("Invalid value in field " + field->Owner()->Name(), LogTag::Default);
    return value;
  }

  void SetCustomSettings() {
    // Both fields must parse before anything is written, so a bad day count cannot leave the new
    // spending paired with the old date. The first bad field ends the method, which makes for one
    // error line.
    const auto realSpent = ExtractValue(_realSpentField);
    if (!realSpent) return;
    const auto days = ExtractValue(_lastSpentDayField);
    if (!days) return;
    const uint32_t lastPurchase = OfferCheatRules::LastPurchaseDateFor(ITimeService::Now(), *days);
    // The two numbers are captured by value since the command is not awaited here. Setting them in
    // one update keeps the spending and its date together.
    UpdateModelCommand<IStateModel>([spent = *realSpent, lastPurchase](const Ref<IStateModel>& state) {
      state->SetAcquisitionTotalCost(spent);
      state->SetLastPurchaseDate(lastPurchase);
    })
        .Execute()
        .Forget();
  }

  void SetPiggySettings() {
    const auto count = ExtractValue(_fakeDiamondsField);
    // The field is read first, so bad text is logged even when there is no config to write to.
    if (!count || !_fakeDiamondConfig) return;
    // The field allows up to 4294967295 but the command is given an int, so larger numbers are
    // capped: 3000000000 becomes 2147483647 rather than a negative count.
    const int held = static_cast<int>(std::min<uint32_t>(*count, std::numeric_limits<int>::max()));
    SetConsumablesCommand{.Consumables = {{_fakeDiamondConfig, held}}, .SourceActionName = Source}.Execute().Forget();
  }

  static void ClearOffers() {
    // Without an offers provider in the session the button does nothing.
    if (const auto offers = Session::Provider::TryGet<IOffersProvider>()) offers->ForceClear().Forget();
  }

  static void GetOffers() {
    if (const auto offers = Session::Provider::TryGet<IOffersProvider>()) offers->UpdateOffers().Forget();
  }

  Task<> OnDestroyElement() override {
    _timeService = nullptr;
    _fakeDiamondConfig = nullptr;
    co_return;
  }

  Ref<InputField> _realSpentField;
  Ref<InputField> _lastSpentDayField;
  Ref<InputField> _fakeDiamondsField;
  Ref<Button> _customSettingsButton;
  Ref<Button> _piggySettingsButton;
  Ref<Button> _getOffersButton;
  Ref<Button> _clearOffersButton;
  Ref<OffersCheatPresetItem> _presetItemTemplate;
  Ref<ItemConsumableConfig> _fakeDiamondConfig;
  Ref<ITimeService> _timeService;

  STORED(ShowOffersCheatPopup, BaseUiElement, _realSpentField, _lastSpentDayField, _fakeDiamondsField,
         _customSettingsButton, _piggySettingsButton, _getOffersButton, _clearOffersButton, _presetItemTemplate);
};

class ShowOffersPanelCheat final : public BaseCheat {
  void Use() override {
    // A new model is made for every use and receives a copy of the presets, so the popup does not
    // work on the cheat's own list.
    const auto model = New<ShowOffersCheatPopupModel>();
    model->Presets = _presets;
    ShowElementCommand(model, true).Execute().Forget();
  }

  std::vector<OfferCheatPreset> _presets;

  STORED(ShowOffersPanelCheat, BaseCheat, _presets);
};

using OfferSelected = std::function<void(Ref<IOffer>)>;

class SelectOfferCheatLineModel final : public BaseUiElementModel {
public:
  // Both arguments are taken by value and moved in, so a line holds its own reference to the offer
  // and its own copy of the callback.
  SelectOfferCheatLineModel(Ref<IOffer> offer, OfferSelected onOfferSelected)
      : Offer(std::move(offer)), OnOfferSelected(std::move(onOfferSelected)) {}

  Ref<IOffer> Offer;
  OfferSelected OnOfferSelected;
};

class SelectOfferCheatLine final : public BaseUiElement<SelectOfferCheatLineModel> {
  void OnShow() override {
    _offerUid->SetText(Model()->Offer->Uid());
    EngineEvents() += _button->OnClick().Subscribe(this, &SelectOfferCheatLine::OnSetClick);
  }

  void OnSetClick() {
    // The callback may be empty, and calling an empty std::function would throw.
    if (Model()->OnOfferSelected) Model()->OnOfferSelected(Model()->Offer);
  }

  Ref<TextTarget> _offerUid;
  Ref<ButtonTarget> _button;

  STORED(SelectOfferCheatLine, BaseUiElement, _offerUid, _button);
};

// Holds the offers to choose from with their uids, and one callback that is copied into the model
// of every line.
class SelectOfferCheatPopupModel final : public BaseUiElementModel {
public:
  std::vector<std::pair<std::string, Ref<IOffer>>> Offers;
  OfferSelected OnOfferSelected;
};

// The cascade offers held, one line each, in the provider's order.
class SelectOfferCheatPopup final : public BaseUiElement<SelectOfferCheatPopupModel> {
  Task<> OnCreateElement() override {
    std::vector<Ref<SelectOfferCheatLineModel>> lines;
    // The uid of the pair is not passed on, as a line reads it from the offer itself. The shared
    // callback travels with the offer, so a tap needs no way back to this popup.
    for (const auto& [uid, offer] : Model()->Offers)
      lines.push_back(New<SelectOfferCheatLineModel>(offer, Model()->OnOfferSelected));
    _container->SetData(_offerTemplate, lines);
    co_await BaseUiElement::OnCreateElement();
  }

  Ref<ListTarget> _container;
  Ref<SelectOfferCheatLine> _offerTemplate;

  STORED(SelectOfferCheatPopup, BaseUiElement, _container, _offerTemplate);
};

// Starts a chosen cascade offer now, after skipping every cascade offer that runs.
class StartNextOfferCheat final : public BaseCheat {
  void Use() override { ShowChoice().Forget(); }

  // The debug popup is gone before the choice opens: a hide of the last popup that is still under way would take the
  // choice with it.
  static Task<> ShowChoice() {
    co_await HideLastPopupCommand().Execute();
    const auto provider = Session::Provider::Get<IOffersProvider>();
    const auto model = New<SelectOfferCheatPopupModel>();
    // Empty entries are dropped before their class name is read. When no cascade offer is held,
    // the popup still opens, with an empty list.
    for (const auto& [uid, offer] : provider->Offers())
      if (offer && offer->ClassName() == CascadeOfferClass) model->Offers.emplace_back(uid, offer);
    // A static function, so the callback does not depend on the cheat object staying alive while
    // the popup is open.
    model->OnOfferSelected = &StartNextOfferCheat::OnOfferSelected;
    co_await ShowElementCommand(model, true).Execute();
  }

  static void OnOfferSelected(Ref<IOffer> offer) { OnOfferSelectedAsync(std::move(offer)).Forget(); }

  // The offer is taken by value: the coroutine's own reference keeps it alive after the choice
  // popup, whose models held it, has been hidden.
  static Task<> OnOfferSelectedAsync(Ref<IOffer> offer) {
    co_await HideLastPopupCommand().Execute();
    const auto provider = Session::Provider::Get<IOffersProvider>();
    // The chosen offer is not exempt. If it is already running, it is skipped and released here
    // like the others, then started below.
    for (const Ref<IOffer>& running : provider->ActiveOffers()) {
      if (running->ClassName() != CascadeOfferClass) continue;
      running->Skip();
      running->Release();
      // Published after the skip and the release, so listeners hear of an offer that has already
      // been through both.
      Message::Offers::Cleared::Publish(running);
    }
    // Comes after the loop; started earlier, the chosen offer could be among the active ones and
    // be skipped at once.
    offer->TryFirstStart(ITimeService::Now());
    offer->ShowPopup(OfferShowReason::Start, std::nullopt, false);
  }

  STORED(StartNextOfferCheat, BaseCheat);
};

// The types with a STORED line are registered here. The popup and line models are created in code
// with New and are not.
REGISTER_STORED(OffersCheatPresetItem);
REGISTER_STORED(ShowOffersCheatPopup);
REGISTER_STORED(ShowOffersPanelCheat);
REGISTER_STORED(SelectOfferCheatLine);
REGISTER_STORED(SelectOfferCheatPopup);
REGISTER_STORED(StartNextOfferCheat);

}  // namespace Tidewell
