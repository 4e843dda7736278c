#include <algorithm>
#include <iterator>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/loop/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/quest_popup/quest_items.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quest_popup/show_quest_popup_command.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// The quests that the player follows: a row of cards, or the details of the one quest that runs. Whatever is left
// completed on its cards when it closes is paid from those cards.
class QuestPopup final : public BaseUiElement<QuestPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // The details of a quest opened from the list go back to that list; opened alone, they close with the popup.
    Model()->StepsBack = [self = Weak<QuestPopup>(this)] {
      const auto popup = self.Lock();
      if (!popup || !popup->_detailsFromList) return false;
      popup->Refresh().Forget();
      return true;
    };
    co_await Refresh();
    if (_backgroundClickCatcher)
      EngineEvents() += _backgroundClickCatcher->OnClick.Subscribe(this, &QuestPopup::OnEmptyAreaClick);
  }

  Task<> Refresh() {
    const auto model = Model();
    if (!model || !model->Quests) co_return Hide();
    std::vector<Ref<IQuest>> quests = model->Quests();
    // A quest that pays nothing is closed by the quest button as soon as it is done; it has no card to tap.
    std::erase_if(quests, [](const Ref<IQuest>& quest) {
      return !quest || (quest->SkipClaimReward() && quest->CurrentState() == QuestState::Completed);
    });
    if (quests.empty()) co_return Hide();
    // A done quest waits for its claim where the row starts, in view however many cards follow it.
    const auto done = [](const Ref<IQuest>& quest) { return quest->CurrentState() == QuestState::Completed; };
    std::vector<Ref<IQuest>> ordered;
    std::ranges::copy_if(quests, std::back_inserter(ordered), done);
    std::ranges::remove_copy_if(quests, std::back_inserter(ordered), done);
    quests = std::move(ordered);
    _detailsFromList = false;
    if (quests.size() == 1 && quests.front()->CurrentState() == QuestState::Started)
      co_await UpdateQuestDetails(quests.front());
    else
      UpdateBriefQuestItems(quests);
  }

  void UpdateBriefQuestItems(const std::vector<Ref<IQuest>>& quests) {
    std::vector<Ref<BriefQuestItemModel>> models;
    for (const auto& quest : quests) {
      const auto card = New<BriefQuestItemModel>();
      card->Quest = quest;
      card->ShowQuestDetails = [self = Weak<QuestPopup>(this)](Ref<IQuest> shown) -> Task<> {
        const auto popup = self.Lock();
        if (!popup) return {};
        popup->_detailsFromList = true;
        return popup->UpdateQuestDetails(std::move(shown));
      };
      card->ClaimReward = Claimer();
      models.push_back(card);
    }
    if (_questItems && _image) {
      _questItems->SetData(_briefQuestItemTemplate, models);
      _image->SetEnabled(true);
    }
    if (quests.size() >= 4 && _scrollRect) {
      _scrollRect->SetEnabled(true);
      _scrollRect->SetNormalizedPosition(Axis::Horizontal, 0);
    }
  }

  Task<> UpdateQuestDetails(Ref<IQuest> quest) {
    if (!quest || !_questItems) return {};
    const auto card = New<DetailedQuestItemModel>();
    card->Quest = quest;
    card->HidePopup = Bind(this, &QuestPopup::Hide);
    card->RefreshPopup = [self = Weak<QuestPopup>(this)] {
      if (const auto popup = self.Lock()) return popup->Refresh();
      return Task<>();
    };
    card->ClaimReward = Claimer();
    _questItems->SetData(_detailedQuestItemTemplate, std::vector{card});
    if (_scrollRect) {
      _scrollRect->SetEnabled(false);
      if (const auto& content = _scrollRect->Content()) {
        Vector2 position = content->AnchoredPosition();
        position.X = 0;
        content->SetAnchoredPosition(position);
      }
    }
    if (_image) _image->SetEnabled(false);
    return {};
  }

  ClaimQuestReward Claimer() {
    return [self = Weak<QuestPopup>(this)](Ref<IQuest> quest, Vector3 effectPosition, bool keepShowing) {
      if (const auto popup = self.Lock()) popup->ClaimReward(std::move(quest), effectPosition, keepShowing).Forget();
    };
  }

  void OnEmptyAreaClick() { Hide(); }

  // A claim whose experience brings a level gives the screen to the level-up, as a quest's close actions take it: the
  // level comes first, and the next quest, whose tasks the new level may already have done, is told after it.
  Task<> ClaimReward(Ref<IQuest> quest, Vector3 effectPosition, bool keepShowing) {
    const size_t place = PlaceOf(quest);
    const bool bringsLevel = !keepShowing && co_await BringsLevel(quest);
    co_await quest->Close();
    co_await quest->ClaimRewards(effectPosition);
    if (!keepShowing && (bringsLevel || !quest->IsEmptyCloseActions())) co_return Hide();
    co_await Refresh();
    HoldOffMovedCards(place);
  }

  // The experience that the quest pays carries the player into the next level, whose popup then comes in the town.
  static Task<bool> BringsLevel(Ref<IQuest> quest) {
    const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
    if (!levels || !levels->GiveOutRewards() || levels->LevelCount() >= levels->LevelCap()) co_return false;
    int64_t experience = 0;
    for (const auto& reward : co_await quest->GetRewards())
      for (const auto& attachment :
           reward ? reward->ConsumableAttachments() : decltype(reward->ConsumableAttachments()){})
        if (const auto config = attachment ? attachment->GetConsumableConfig() : nullptr;
            config && config->Uid() == EXPERIENCE_UID)
          experience += attachment->Count();
    co_return experience > 0 && levels->ExperienceCount() + experience >= levels->LevelUpExperienceQuantity();
  }

  static constexpr char EXPERIENCE_UID[] = "xp";

  size_t PlaceOf(const Ref<IQuest>& quest) const {
    if (!_questItems) return 0;
    const auto& elements = _questItems->Elements();
    for (size_t index = 0; index < elements.size(); ++index)
      if (const auto card = As<BriefQuestItem>(elements[index]); card && card->Model() && card->Model()->Quest == quest)
        return index;
    return elements.size();
  }

  // The cards after a collected one move up into its place: a second tap meant for its Collect would land on the one
  // now there, which the player has not seen yet. They take presses once they have settled.
  void HoldOffMovedCards(size_t from) const {
    if (!_questItems) return;
    const auto& elements = _questItems->Elements();
    const TimeSpan settled = Time::RealTime() + EventSystem::SETTLING;
    for (size_t index = from; index < elements.size(); ++index)
      if (const auto card = As<BriefQuestItem>(elements[index])) EventSystem::HoldOffPresses(card->Owner(), settled);
  }

  // Closing pays every completed quest still on a card, from that card.
  Task<> OnDestroyElement() override {
    if (!_questItems) co_return;
    const auto elements = _questItems->Elements();
    for (const auto& element : elements) {
      const auto card = As<BriefQuestItem>(element);
      if (!card || !card->Model() || !card->Model()->Quest) continue;
      const auto quest = card->Model()->Quest;
      if (quest->CurrentState() != QuestState::Completed) continue;
      co_await quest->Close();
      co_await quest->ClaimRewards(card->ClaimRewardEffectPoint());
    }
  }

  Ref<BriefQuestItem> _briefQuestItemTemplate;
  Ref<UiElementCore> _detailedQuestItemTemplate;
  Ref<ListTarget> _questItems;
  Ref<ScrollRect> _scrollRect;
  Ref<Image> _image;
  Ref<Button> _backgroundClickCatcher;
  bool _detailsFromList = false;

  STORED(QuestPopup, BaseUiElement, _briefQuestItemTemplate, _detailedQuestItemTemplate, _questItems, _scrollRect,
         _image, _backgroundClickCatcher);
};

REGISTER_STORED(QuestPopup);

Task<> ShowQuestPopupCommand::Execute(this ShowQuestPopupCommand self) {
  if (!QuestUtility::GetActiveQuest(self.QuestUid)) co_return;
  const auto model = New<QuestPopupModel>();
  model->Quests = [uid = self.QuestUid] { return std::vector<Ref<IQuest>>{QuestUtility::GetActiveQuest(uid)}; };
  co_await ShowElementCommand(model, true).Execute();
}

}  // namespace Tidewell
