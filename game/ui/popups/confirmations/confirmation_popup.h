#pragma once

#include "game/economy/consumables/consumable_info.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// A short question with OK and Cancel, maybe about an item. Any way of closing it but OK cancels.
class ConfirmationPopupModel final : public BaseUiElementModel {
public:
  struct Question {
    std::string LocalizationKey;
    std::optional<LocalizationTag> Tag;
    std::optional<ConsumableInfo> Item;
    // Further values of the question that the game writes itself, as a time.
    std::vector<LocalizationTag> MoreTags;
  };

  ConfirmationPopupModel() = default;
  ConfirmationPopupModel(Question question, Action onOk, Action onCancel = nullptr);
  ConfirmationPopupModel(std::string localizationKey, Action onOk, Action onCancel = nullptr);

  void UpdateParameters(Question question, Action onOk, Action onCancel);

  // A missing key or OK callback is logged.
  const std::string& LocalizationKey() const;
  const std::optional<LocalizationTag>& Tag() const { return _question.Tag; }
  const std::vector<LocalizationTag>& MoreTags() const { return _question.MoreTags; }
  const std::optional<ConsumableInfo>& GetConsumableInfo() const { return _question.Item; }
  void OnOkInvoke() const;
  void OnCancelInvoke() const;

  std::string HeaderTextKey;

private:
  Question _question;
  Action _onOk;
  Action _onCancel;
};

}  // namespace Tidewell
