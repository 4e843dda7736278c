/*
 * Gives testers three views and the text helpers behind them: a popup over the recorded sums, a
 * popup for the time scale and the actions delay, and a memory overlay. The measurements popup
 * builds a row per quest when it is created and drives the recorder through IMeasurementsService.
 * The timings popup turns typed text into numbers and hands them to the engine or to the cheat
 * service. The overlay keeps its figures and peaks in one RamFigures, turns them into lines with
 * OverlayLines, and is created and destroyed by the cheat at the end.
 */
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/device/memory_statistics.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/cheats/measuring/measurements_service.h"
#include "game/cheats/measuring/measuring_texts.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

namespace MeasuringTexts {

// Spaces around the number are dropped, and then the whole rest must be a number: " 0.5 " gives
// 0.5, while "0,5", "1x" and an empty text give nullopt.
std::optional<float> ParseDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  // std::from_chars ignores the locale, so the point stays the decimal mark on every device. The
  // fixed format leaves out exponents: for "1e3" it stops at the "e", and the check of the end
  // below refuses the text.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string InvariantText(float value) {
  char buffer[32];
  // Without a precision, std::to_chars writes the shortest text that reads back as the same float,
  // so 0.5 gives "0.5" and not a long row of digits.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// RamDebugger picks lines out by index, so a change of order here must be made there too. Byte
// counts are divided down to whole MiB, so 1572864 bytes show as 1. MaxRam, AllUsed and MaxAllUsed
// are printed as they come, since they are already in larger units.
std::vector<std::string> OverlayLines(const RamFigures& figures) {
  constexpr int64_t MiB = 1048576;
  return {"Max RAM:" + std::to_string(figures.MaxRam),
          "Control: " + std::to_string(figures.CurrentControl / MiB),
          "Control Max: " + std::to_string(figures.MaxControl / MiB),
          "Engine: " + std::to_string(figures.AllUsed),
          "Engine Max: " + std::to_string(figures.MaxAllUsed),
          "Reserved: " + std::to_string(figures.Reserved / MiB)};
}

}  // namespace MeasuringTexts

namespace {

constexpr Color Red{0.85f, 0.29f, 0.24f, 1};
constexpr Color Green{0.42f, 0.79f, 0.25f, 1};

}  // namespace

// One quest's row: its uid and its three sums, red below 0 and green above.
class MeasurementPopupItemModel final : public BaseUiElementModel {
public:
  std::string TaskUid;
  MeasureItem Item;
};

// The model must be set before the row is shown, because OnShow reads it at once;
// MeasurementsPopup does so before it registers the row.
class MeasurementPopupItem final : public BaseUiElement<MeasurementPopupItemModel> {
  void OnShow() override {
    _taskText->SetText(Model()->TaskUid);
    Paint(_spendEnergyText, Model()->Item.SpendEnergy);
    Paint(_earnEnergyText, Model()->Item.EarnEnergy);
    Paint(_spendGemsText, Model()->Item.SpendGems);
  }

  static void Paint(const Ref<TextTarget>& text, int value) {
    text->SetText(std::to_string(value));
    // A sum of 0 matches neither test and leaves the text in the colour it had.
    if (value < 0) text->SetColor(Red);
    if (value > 0) text->SetColor(Green);
  }

  Ref<TextTarget> _taskText;
  Ref<TextTarget> _spendEnergyText;
  Ref<TextTarget> _earnEnergyText;
  Ref<TextTarget> _spendGemsText;

  STORED(MeasurementPopupItem, BaseUiElement, _taskText, _spendEnergyText, _earnEnergyText, _spendGemsText);
};

// The recorder's sums, with its switch, its clear and its export.
class MeasurementsPopup final : public BaseUiElement<EmptyModel> {
public:
  static constexpr char STOP_TEXT[] = "STOP";
  static constexpr char START_TEXT[] = "START";

private:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // Fetched before anything else, since the rows, the record button and all three click handlers
    // go through it.
    _service = Session::Service::Get<IMeasurementsService>();
    _itemInstances.clear();
    for (const auto& [questUid, item] : _service->GetMeasureItems()) {
      const auto row = Instantiate(_itemPrefab, _itemsRoot);
      const auto model = New<MeasurementPopupItemModel>();
      model->TaskUid = questUid;
      // The sums are copied into the row's model, so what is recorded while the popup is open does
      // not change the rows already built.
      model->Item = item;
      row->SetModel(model);
      _itemInstances.push_back(row);
      RegisterElement(row, _itemsRoot);
    }
    PaintRecordButton();
    // The switch belongs to the service and not to the popup: recording goes on after the popup is
    // closed, and the button shows the right state when it is opened again.
    EngineEvents() += _recordButton->OnClick.Subscribe(this, [this] {
      _service->SetIsRecord(!_service->IsRecord());
      PaintRecordButton();
    });
    EngineEvents() += _clearButton->OnClick.Subscribe(this, &MeasurementsPopup::ClearRows);
    EngineEvents() += _exportButton->OnClick.Subscribe(this, [this] { _service->ExportMeasurements(); });
  }

  void PaintRecordButton() {
    const bool recording = _service->IsRecord();
    _recordButtonText->SetText(recording ? STOP_TEXT : START_TEXT);
    // The button names what a press will do: a red STOP while recording, a green START otherwise.
    _recordButtonText->SetColor(recording ? Red : Green);
  }

  // The list stays, emptied, so that a second press finds it.
  void ClearRows() {
    // Empties the service's map as well as the rows, so an export after this writes no quests
    // until something is recorded again.
    _service->Clear();
    for (const Ref<UiElementCore>& row : std::exchange(_itemInstances, {})) UnregisterElement(row);
  }

  Task<> OnDestroyElement() override {
    for (const Ref<UiElementCore>& row : std::exchange(_itemInstances, {})) UnregisterElement(row);
    _service = nullptr;
    co_return;
  }

  Ref<UiElementCore> _itemPrefab;
  Ref<SceneObject> _itemsRoot;
  Ref<Button> _recordButton;
  Ref<TextTarget> _recordButtonText;
  Ref<Button> _clearButton;
  Ref<Button> _exportButton;
  // The rows built at run time, kept so that they can be unregistered; they are not in the STORED
  // list.
  std::vector<Ref<UiElementCore>> _itemInstances;
  Ref<IMeasurementsService> _service;

  STORED(MeasurementsPopup, BaseUiElement, _itemPrefab, _itemsRoot, _recordButton, _recordButtonText, _clearButton,
         _exportButton);
};

// The engine's time scale, and the delay of the quests' actions. Both fields take decimal numbers with a point, on
// every device; what does not parse changes nothing.
class TimingsPopup final : public BaseUiElement<EmptyModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _setTimeScale->OnClick.Subscribe(this, [this] {
      const auto scale = MeasuringTexts::ParseDecimal(_timeScale->Text());
      // A text that does not parse also leaves the popup open, so the tester can correct it.
      if (!scale) return;
      Time::SetTimeScale(*scale);
      HideElementCommand(BaseModel()).Execute().Forget();
    });
    EngineEvents() += _setActionsDelay->OnClick.Subscribe(this, [this] {
      const auto delay = MeasuringTexts::ParseDecimal(_actionsDelay->Text());
      if (!delay) return;
      if (const auto cheats = CheatUtility::Service())
        cheats->SetCheat(CheatParameters::ActionsDelay, CheatValue{.Enabled = *delay > 0, .Value = *delay});
      HideElementCommand(BaseModel()).Execute().Forget();
    });
    _timeScale->SetTextWithoutNotify(MeasuringTexts::InvariantText(Time::TimeScale()));
    _actionsDelay->SetTextWithoutNotify(MeasuringTexts::InvariantText(0));
  }

  Ref<InputField> _timeScale;
  Ref<InputField> _actionsDelay;
  Ref<Button> _setTimeScale;
  Ref<Button> _setActionsDelay;

  STORED(TimingsPopup, BaseUiElement, _timeScale, _actionsDelay, _setTimeScale, _setActionsDelay);
};

// The memory overlay: the machine's memory, the heap in use and its peak, the allocator's total and its peak, and
// what it keeps unused. Shown every frame, without a collection, from counts read a few times a second.
class RamDebugger final : public Component {
  void OnStart() override {
    // Read once, as the machine's memory does not change while the game runs.
    _figures.MaxRam = static_cast<int>(MemoryStatistics::SystemMemoryMegabytes());
    _textMaxRAM->SetText(MeasuringTexts::OverlayLines(_figures)[0]);
  }

  void OnEnable() override { WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &RamDebugger::Update)); }

  void Update() {
    // An empty _shown never equals a reading, so the first update always goes on to fill in the
    // texts.
    const MemoryFigures memory = MemoryStatistics::Recent();
    // The figures are read again only a few times a second: in the frames between, the texts stand as they are.
    if (_shown == memory) return;
    _shown = memory;
    _figures.CurrentControl = memory.HeapInUse;
    // Peaks start at 0 and only rise, and their texts are written only when they do. The figure
    // must be stored before OverlayLines is called, or the line would show the old peak.
    if (memory.HeapInUse > _figures.MaxControl) {
      _figures.MaxControl = memory.HeapInUse;
      _textMaxControlRam->SetText(MeasuringTexts::OverlayLines(_figures)[2]);
    }
    // Turned into whole MiB before the comparison, so this peak moves only when a full MiB is
    // gained. The heap's peak above is compared in bytes.
    _figures.AllUsed = memory.Allocated / 1048576;
    if (_figures.AllUsed > _figures.MaxAllUsed) {
      _figures.MaxAllUsed = _figures.AllUsed;
      _textMaxAllUsedRam->SetText(MeasuringTexts::OverlayLines(_figures)[4]);
    }
    _figures.Reserved = memory.ReservedUnused;
    const std::vector<std::string> lines = MeasuringTexts::OverlayLines(_figures);
    _textCurrentControlRam->SetText(lines[1]);
    _textAllUsedRam->SetText(lines[3]);
    _textUnUsedRam->SetText(lines[5]);
  }

  Ref<TextTarget> _textMaxRAM;
  Ref<TextTarget> _textCurrentControlRam;
  Ref<TextTarget> _textMaxControlRam;
  Ref<TextTarget> _textAllUsedRam;
  Ref<TextTarget> _textMaxAllUsedRam;
  Ref<TextTarget> _textUnUsedRam;
  MeasuringTexts::RamFigures _figures;
  // The reading now on screen; empty until the first update.
  std::optional<MemoryFigures> _shown;

  STORED(RamDebugger, Component, _textMaxRAM, _textCurrentControlRam, _textMaxControlRam, _textAllUsedRam,
         _textMaxAllUsedRam, _textUnUsedRam);
};

// Switches the memory overlay on and off.
class RamDebugCheat final : public BaseCheat {
  void Use() override {
    // The overlay is taken out of the field before it is destroyed, so no reference to it stays
    // behind. If it was already destroyed elsewhere, IsAlive is false and this same press creates
    // a new one.
    if (const auto current = std::exchange(_currentObject, nullptr); current && current->IsAlive()) {
      current->Destroy();
      return;
    }
    Create().Forget();
  }

  Task<> Create() {
    const Ref<SceneObject> overlay =
        co_await CustomInstantiate(_debugObject, nullptr, true, Global::GLOBAL_RELEASE_TRIGGER);
    // Without this the overlay would go away with the scene it was made in.
    overlay->KeepOnSceneLoad();
    _currentObject = overlay;
  }

  AssetReference _debugObject;
  Ref<SceneObject> _currentObject;

  STORED(RamDebugCheat, BaseCheat, _debugObject);
};

REGISTER_STORED(MeasurementPopupItem);
REGISTER_STORED(MeasurementsPopup);
REGISTER_STORED(TimingsPopup);
REGISTER_STORED(RamDebugger);
REGISTER_STORED(RamDebugCheat);

}  // namespace Tidewell
