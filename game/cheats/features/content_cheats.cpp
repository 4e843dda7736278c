/*
 * Gives testers small tools for assets, the platform's alerts, the Android plugin and the granting
 * of goods. A cheat either acts directly, opens a popup whose buttons do the work, or starts a
 * coroutine and returns without waiting. Such a coroutine may run on after the cheat that started
 * it, so it works on copies of the stored settings. The two cheats that grant goods turn their
 * settings into a list of amounts and pass it to the same command, under the same source name.
 */
#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/loop/waits.h"
#include "game/cheats/features/content_cheat_texts.h"
#include "game/core/application/system_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/profile/compensation/universal_compensation_popup.h"
#include "game/rate_us/rate_us_provider.h"
#include "game/services/cheats/cheats.h"
#include "game/services/content/commands/content_catalog_utility.h"
#include "game/services/device/device_service.h"
#include "game/services/native/android_utility.h"
#include "game/services/native/platform_native_service.h"
#include "game/services/native/update_alert_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

std::string ContentCheatTexts::ParseResult(bool success, const std::string& message) {
  // The first piece is made a std::string so that the + signs join strings; two bare literals
  // could not be added. A failure with the message "no such key" reads "[FAILED] no such key".
  return std::string("[") + (success ? "SUCCESS" : "FAILED") + "] " + message;
}

namespace {

// The action name that goes with the goods granted by the skins cheat and by the compensation
// cheat.
constexpr char Source[] = "cheat";

}  // namespace

// Holds no data; the popup is declared for this model type, and showing a new model is how the
// cheat opens it.
class TestAssetsCheatPopupModel final : public BaseUiElementModel {};

// Loads one asset of the catalogue by its address or its GUID and says what came of it; or drops the downloaded data
// of a GUID.
class TestAssetsCheatPopup final : public BaseUiElement<TestAssetsCheatPopupModel> {
  // The two loads are coroutines, so a lambda starts each and lets it run on; clearing is a plain
  // call and is subscribed directly.
  void OnShow() override {
    EngineEvents() += _tryLoadByAddress->OnClick.Subscribe(this, [this] { LoadByAddress().Forget(); });
    EngineEvents() += _tryLoadByGuid->OnClick.Subscribe(this, [this] { LoadByGuid().Forget(); });
    EngineEvents() += _clearCache->OnClick.Subscribe(this, &TestAssetsCheatPopup::ClearCache);
  }

  Task<> LoadByAddress() {
    const auto outcome = co_await ContentCatalogUtility::TryLoadAsset(_addressInputField->Text());
    // The popup may be closed while the asset loads, so the label is tested before it is written
    // to.
    if (Alive(_resultText)) _resultText->SetText(ContentCheatTexts::ParseResult(outcome.Success, outcome.Message));
  }

  Task<> LoadByGuid() {
    // The AssetReference around the text makes this a lookup by GUID; the bare string would be
    // taken as an address, as in LoadByAddress.
    const auto outcome = co_await ContentCatalogUtility::TryLoadAsset(AssetReference(_guidInputField->Text()));
    if (Alive(_resultText)) _resultText->SetText(ContentCheatTexts::ParseResult(outcome.Success, outcome.Message));
  }

  // Works on the GUID field, not on the address. It writes nothing to the result label, which goes
  // on showing the outcome of the last load.
  void ClearCache() { ContentCatalogUtility::ClearCache({AssetReference(_guidInputField->Text()).AssetGuid()}); }

  Ref<Button> _tryLoadByAddress;
  Ref<Button> _tryLoadByGuid;
  Ref<Button> _clearCache;
  Ref<InputField> _addressInputField;
  Ref<InputField> _guidInputField;
  // Shared by both loads: if they overlap, the one that finishes last leaves its text here.
  Ref<TextTarget> _resultText;

  STORED(TestAssetsCheatPopup, BaseUiElement, _tryLoadByAddress, _tryLoadByGuid, _clearCache, _addressInputField,
         _guidInputField, _resultText);
};

class TestAssetsCheat final : public BaseCheat {
  void Use() override { ShowElementCommand(New<TestAssetsCheatPopupModel>(), true).Execute().Forget(); }

  STORED(TestAssetsCheat, BaseCheat);
};

// The chosen value is among the cheat's stored settings, so a renamed or renumbered entry can
// change what an existing setting selects. A new entry also needs its name in ENUM_NAMES and a
// case in Run.
enum class NativePopupTestType { HardUpdate = 0, SoftUpdate = 1, RateUs = 2 };
ENUM_NAMES(NativePopupTestType, HardUpdate, SoftUpdate, RateUs);

// One of the platform's own alerts, as the game would show it.
class NativePopupsTestCheat final : public BaseCheat {
  void Use() override { Run().Forget(); }

  Task<> Run() const {
    // Stored settings are copied first: the work outlives nothing of this cheat but its values.
    const auto title = _titleLocalizationKey;
    const auto message = _messageLocalizationKey;
    const auto later = _buttonLaterLocalizationKey;
    const auto update = _buttonUpdateLocalizationKey;
    const auto type = _testType;
    // The alert comes one frame and then 300 ms after the cheat is used. From here on nothing may
    // read the cheat's fields, only the copies above.
    co_await NextFrame();
    co_await Delay(Milliseconds{300});
    const auto native = Session::Service::Get<IPlatformNativeService>();
    switch (type) {
      case NativePopupTestType::HardUpdate:
        // Gets no text for a "later" button, which the soft alert below does get; the other three
        // keys are the same for both.
        co_await ShowHardUpdateAlertCommand{
            .TitleLocalizationKey = title, .MessageLocalizationKey = message, .ButtonUpdateLocalizationKey = update}
            .Execute();
        break;
      case NativePopupTestType::SoftUpdate:
        co_await ShowSoftUpdateAlertCommand{.TitleLocalizationKey = title,
                                            .MessageLocalizationKey = message,
                                            .ButtonLaterLocalizationKey = later,
                                            .ButtonUpdateLocalizationKey = update}
            .Execute();
        break;
      case NativePopupTestType::RateUs: {
        // The one alert whose answer is kept: the number of the button goes to the log as it came,
        // for example "NativePopupsTestCheat RateUs button: 1". The update alerts are awaited, but
        // nothing is recorded of them.
        const int button = co_await native->ShowRatePopup();
        Log::Info(Format("{} {} button: {}", "NativePopupsTestCheat", "RateUs", button), LogTag::Default);
        break;
      }
    }
  }

  // These are localization keys and not the texts themselves. The rate popup uses none of them.
  std::string _buttonUpdateLocalizationKey = "predefined.native.alert.update.button";
  std::string _buttonLaterLocalizationKey = "predefined.native.alert.later.button";
  std::string _titleLocalizationKey = "predefined.native.alert.update.title";
  std::string _messageLocalizationKey = "predefined.native.alert.update.text";
  NativePopupTestType _testType = NativePopupTestType::HardUpdate;

  STORED(NativePopupsTestCheat, BaseCheat, _buttonUpdateLocalizationKey, _buttonLaterLocalizationKey,
         _titleLocalizationKey, _messageLocalizationKey, _testType);
};

class AndroidUtilityCheatPopupModel final : public BaseUiElementModel {};

// The calls into our Android plugin; elsewhere they do nothing.
class AndroidUtilityCheatPopup final : public BaseUiElement<AndroidUtilityCheatPopupModel> {
  void OnShow() override {
    EngineEvents() += _restart->OnClick.Subscribe(this, [] { AndroidUtility::Restart(); });
    EngineEvents() += _restartPure->OnClick.Subscribe(this, [] { AndroidUtility::RestartPure(); });
    // The method's name is read at the click, so whatever stands in the field at that moment is
    // run.
    EngineEvents() += _run->OnClick.Subscribe(this, [this] { AndroidUtility::RunMethod(_runMethodName->Text()); });
  }

  Ref<Button> _run;
  Ref<Button> _restart;
  Ref<Button> _restartPure;
  Ref<InputField> _runMethodName;

  STORED(AndroidUtilityCheatPopup, BaseUiElement, _run, _restart, _restartPure, _runMethodName);
};

class AndroidUtilityCheat final : public BaseCheat {
  void Use() override { ShowElementCommand(New<AndroidUtilityCheatPopupModel>(), true).Execute().Forget(); }

  STORED(AndroidUtilityCheat, BaseCheat);
};

// One of each configured skin.
class AddSkinsCheat final : public BaseCheat {
  // Passes a copy of the list, and AddSkins is static, so the loads do not depend on this cheat
  // staying alive.
  void Use() override { AddSkins(_skinsConsumableUids).Forget(); }

  static Task<> AddSkins(std::vector<std::string> uids) {
    std::vector<Task<Ref<IConsumableConfig>>> loads;
    // Every load is asked for before the first is awaited, so none has to wait for the one before
    // it to be asked for. Awaiting them in list order keeps the configured order, and a uid listed
    // twice gives two entries of 1.
    for (const std::string& uid : uids) loads.push_back(ConsumableUtility::GetConsumableConfig(uid));
    std::vector<ConsumableAmount> skins;
    for (Task<Ref<IConsumableConfig>>& load : loads) skins.push_back({co_await load, 1});
    // With no uids configured there is nothing to grant, so the command is not run. A load that
    // throws ends the method earlier still, before any skin is added.
    if (skins.empty()) co_return;
    co_await AddConsumablesCommand{.Consumables = std::move(skins), .SourceActionName = Source}.Execute();
  }

  std::vector<std::string> _skinsConsumableUids;

  STORED(AddSkinsCheat, BaseCheat, _skinsConsumableUids);
};

// The compensation popup with configured goods, granted with their flight once it closes.
class ShowPetsCompensationPopupCheat final : public BaseCheat {
  void Use() override { Show(_consumables).Forget(); }

  static Task<> Show(std::vector<ConsumableInfo> consumables) {
    const auto model = New<UniversalCompensationPopupModel>();
    model->Rewards = consumables;
    // Taken from the model before the popup is shown, so the wait below has its source however
    // soon the popup completes.
    const TaskSource<Vector3> completed = model->CompleteSource;
    // Not awaited: what the method waits for is the completion, which also brings the position the
    // goods fly from.
    ShowElementCommand(model, false).Execute().Forget();
    const Vector3 position = co_await completed.GetTask();
    std::vector<ConsumableAmount> rewards;
    EffectUtility::Attachments attachments;
    // Each good goes into two lists, one for the grant and one for the flight, with the same
    // config and count. A good with a count of 3 is granted as 3 and flies as 3.
    for (const ConsumableInfo& info : consumables) {
      rewards.push_back({info.ItemConsumableConfig, info.Count});
      attachments.push_back(New<ItemConsumableAttachment>(info.ItemConsumableConfig, info.Count));
    }
    // The grant starts first and is not awaited, so the flight need not wait until the goods have
    // been added.
    AddConsumablesCommand{.Consumables = std::move(rewards), .SourceActionName = Source}.Execute().Forget();
    EffectUtility::CreateDefaultConsumableEffects(position, attachments, 0, 0.15f);
  }

  std::vector<ConsumableInfo> _consumables;

  STORED(ShowPetsCompensationPopupCheat, BaseCheat, _consumables);
};

class CopyDeviceModelCheat final : public BaseCheat {
  void Use() override {
    const auto device = Session::Service::Get<IDeviceService>();
    // The log puts the text in quotes, so that a missing part shows as a space at one end; the
    // clipboard gets the same text without them.
    const std::string text = device->Manufacturer() + " " + device->DeviceName();
    Log::Info("Device model: '" + text + "'", LogTag::Default);
    SystemUtility::SetClipboard(text);
  }

  STORED(CopyDeviceModelCheat, BaseCheat);
};

class ShowRateUsPopupCheat final : public BaseCheat {
  // Goes through the rate-us command, whereas the RateUs case of NativePopupsTestCheat calls the
  // native service directly.
  void Use() override { ShowRateUsPopupCommand().Execute().Forget(); }

  STORED(ShowRateUsPopupCheat, BaseCheat);
};

// The same, as a command of the debug menu's command entries.
class ShowRateUsPopupCheatCommand final : public ICheatCommand {
public:
  // Returns as soon as the popup has been started, so a caller that awaits this command does not
  // wait for the tester to answer.
  Task<> Execute() override {
    ShowRateUsPopupCommand().Execute().Forget();
    return {};
  }

  STORED(ShowRateUsPopupCheatCommand, Object);
};

// Popups are registered as well as cheats, and so is the debug menu's command; their models are
// not.
REGISTER_STORED(TestAssetsCheatPopup);
REGISTER_STORED(TestAssetsCheat);
REGISTER_STORED(NativePopupsTestCheat);
REGISTER_STORED(AndroidUtilityCheatPopup);
REGISTER_STORED(AndroidUtilityCheat);
REGISTER_STORED(AddSkinsCheat);
REGISTER_STORED(ShowPetsCompensationPopupCheat);
REGISTER_STORED(CopyDeviceModelCheat);
REGISTER_STORED(ShowRateUsPopupCheat);
REGISTER_STORED(ShowRateUsPopupCheatCommand);

}  // namespace Tidewell
