/*
 * Gives typed access to the "personalCompensation" value of the player's state: a map of goods and
 * three text keys. Each accessor goes through the pipe on every call and nothing is cached here,
 * so a read after Clear no longer sees the removed goods.
 */
#include "game/profile/compensation/personal_compensation_model.h"

#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/i_pipe.h"

namespace Tidewell {

class PersonalCompensationModel final : public BaseModel, public IPersonalCompensationModel {
public:
  // These names are the stored format shared with the server; renaming one would leave the values
  // already stored under the old name unread.
  static constexpr std::string_view COMPENSATION_ITEMS_KEY = "compensationItems";
  static constexpr std::string_view TITLE_LOCALIZATION_KEY_KEY = "titleLocalizationKey";
  static constexpr std::string_view DESCRIPTION_LOCALIZATION_KEY_KEY = "descriptionLocalizationKey";
  static constexpr std::string_view COMPENSATION_LOCALIZATION_KEY_KEY = "compensationLocalizationKey";

  using BaseModel::BaseModel;

  OrderedMap<std::string, int> CompensationItems() const override {
    // Without a pipe the answer is an empty map, the same as having no goods, so callers need no
    // separate check.
    return Pipe() ? Read<OrderedMap<std::string, int>>(COMPENSATION_ITEMS_KEY) : OrderedMap<std::string, int>{};
  }
  void SetCompensationItems(const OrderedMap<std::string, int>& items) override {
    Write(COMPENSATION_ITEMS_KEY, items);
  }
  std::string TitleLocalizationKey() const override { return ReadText(TITLE_LOCALIZATION_KEY_KEY); }
  void SetTitleLocalizationKey(const std::string& key) override { Write(TITLE_LOCALIZATION_KEY_KEY, key); }
  std::string DescriptionLocalizationKey() const override { return ReadText(DESCRIPTION_LOCALIZATION_KEY_KEY); }
  void SetDescriptionLocalizationKey(const std::string& key) override { Write(DESCRIPTION_LOCALIZATION_KEY_KEY, key); }
  std::string CompensationLocalizationKey() const override { return ReadText(COMPENSATION_LOCALIZATION_KEY_KEY); }
  void SetCompensationLocalizationKey(const std::string& key) override {
    Write(COMPENSATION_LOCALIZATION_KEY_KEY, key);
  }

  void Clear() override {
    // The path check makes clearing a value that is absent, or already cleared, do nothing.
    if (Pipe() && Pipe()->IsPathExist(ModelPath())) Pipe()->Remove(ModelPath());
  }

private:
  // Gives the three text getters one fallback: an empty string when there is no pipe.
  std::string ReadText(std::string_view key) const { return Pipe() ? Read<std::string>(key) : std::string(); }
};

REGISTER_STATE_MODEL(PersonalCompensationModel, "personalCompensation");

}  // namespace Tidewell
