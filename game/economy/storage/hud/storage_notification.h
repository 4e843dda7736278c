#pragma once

#include "base/math/color.h"
#include "game/economy/storage/storage_kind.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IConsumableConfig;
class Image;
class StorageUpgradesConfig;
class TextTarget;
class UiProgressBar;
struct StoragePopupModel;

struct StorageNotificationModel final : BaseUiElementModel {
  Tidewell::StorageKind StorageKind;
  std::string StorageUid;                                      // The storage building's.
  Ref<Tidewell::StorageUpgradesConfig> StorageUpgradesConfig;  // May be null.
  std::function<void(Ref<StoragePopupModel>)> ShowStoragePopup;
};

// The card of one storage: how full it is, with the bar holding back the goods that are still flying to it.
class StorageNotification final : public Component {
public:
  Task<> Initialize(Ref<StorageNotificationModel> model);

  // Whether the goods go into this card's storage.
  bool Stores(const Ref<IConsumableConfig>& config) const;

private:
  void Subscribe();
  Task<> UpdateIcon();
  Task<> CalculateCapacity();
  void UpdateFullness() const;
  void Pulse() const;
  void OnShowPopupClick() const;

  Ref<Button> _showPopupButton;
  Ref<Image> _storageIcon;  // May be missing.
  Ref<UiProgressBar> _capacityFullnessBar;
  Ref<TextTarget> _progressText;
  float _animationScaleModifier = 1.2f;
  float _animationDuration = 0.2f;
  Color _progressTextColor;
  Color _progressTextFullColor;

  Ref<StorageNotificationModel> _model;
  int _consumableStoreCount = 0;
  int _consumableStoreDeltaCount = 0;  // Below 0 while goods are flying.
  int _storageCapacity = 0;

  STORED(StorageNotification, Component, _showPopupButton, _storageIcon, _capacityFullnessBar, _progressText,
         _animationScaleModifier, _animationDuration, _progressTextColor, _progressTextFullColor);
};

}  // namespace Tidewell
