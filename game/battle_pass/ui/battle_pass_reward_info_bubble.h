#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Image;
class Timer;
class TextTarget;

// What a reward of the map tells when it is tapped.
class BattlePassRewardInfoBubbleModel final : public BaseUiElementModel {
public:
  std::string TitleKey;
  std::string DescriptionKey;
  // The reward's score less the season's score now; zero or less once the score is there.
  std::function<int()> MissingScore;
  std::function<bool()> IsRewardUnlocked;
  bool IsRewardPremium = false;
  std::function<bool()> IsPremiumUnlocked;
  bool IsRewardFinal = false;
};

// The bubble over a reward of the map: its description once it is reached, the score still missing before, and the
// premium pass for a padlocked reward. It closes by itself after a while.
class BattlePassRewardInfoBubble final : public BaseUiElement<BattlePassRewardInfoBubbleModel> {
public:
  class SimpleContent {
  public:
    virtual ~SimpleContent() = default;
    virtual void Show(const BattlePassRewardInfoBubbleModel& model);
    void Hide() const;

    Ref<SceneObject> _content;
    Ref<TextTarget> _description;

    STORED_RECORD(_content, _description);
  };

  class MissingScoreContent final : public SimpleContent {
  public:
    void Show(const BattlePassRewardInfoBubbleModel& model) override;

    Ref<TextTarget> _title;
    Ref<TextTarget> _missingScore;
    Ref<Image> _arrow;
    Ref<Image> _arrowRight;
    Ref<Image> _iconBigToken;

    STORED_RECORD(_content, _description, _title, _missingScore, _arrow, _arrowRight, _iconBigToken);
  };

  class MissingPremiumContent final : public SimpleContent {
  public:
    void Show(const BattlePassRewardInfoBubbleModel& model) override;

    Ref<TextTarget> _title;
    Ref<Image> _seasonIcon;
    Ref<Image> _arrow;
    Ref<Image> _arrowRight;

    STORED_RECORD(_content, _description, _title, _seasonIcon, _arrow, _arrowRight);
  };

private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  SimpleContent _simpleContent;
  MissingScoreContent _missingScoreContent;
  MissingPremiumContent _missingPremiumContent;
  float _lifetime = 3;
  Ref<Timer> _timer;

  STORED(BattlePassRewardInfoBubble, BaseUiElement, _simpleContent, _missingScoreContent, _missingPremiumContent,
         _lifetime);
};

}  // namespace Tidewell
