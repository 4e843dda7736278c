/*
 * Gives a set of attachments, thinned out by chance, while one quest is started. The first read
 * draws which attachments are kept, and that choice then holds for the pack's life, whereas the
 * quest's state is looked up anew through the session's quests service. A clone starts undrawn, so
 * it makes a choice of its own.
 */
#include <algorithm>

#include "base/math/random.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/session/session.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"

namespace Tidewell {

// A reward or drop that exists only while a quest is started. Each attachment is drawn once, by its own chance; the
// quest is asked each time the pack is read, so a pack drawn early gives once its quest has started.
class QuestDependentItemConsumableAttachmentPack final : public BaseAttachment,
                                                         public IAttachmentContainer,
                                                         public ICloneableAttachment {
public:
  const std::vector<Ref<BaseAttachment>>& ItemConsumableAttachments() const { return _attachments; }
  // Must come before the first GetAttachments to have an effect on it, because the drawn choice is
  // not made again.
  void SetItemConsumableAttachments(std::vector<Ref<BaseAttachment>> attachments) {
    _attachments = std::move(attachments);
  }
  const std::string& QuestUid() const { return _questUid; }
  void SetQuestUid(std::string questUid) { _questUid = std::move(questUid); }

  std::vector<Ref<BaseAttachment>> GetAttachments() override {
    // The draw comes before the quest check, so even a read that returns nothing fixes the choice.
    if (!_cachedAttachments) Draw();
    if (!IsQuestStarted()) return {};
    std::vector<Ref<BaseAttachment>> attachments;
    for (const auto& attachment : *_cachedAttachments) {
      // Nested containers are opened at each read, not when drawn: only the choice of the
      // container is kept, and what it gives may differ from read to read.
      if (const auto container = As<IAttachmentContainer>(attachment))
        std::ranges::copy(container->GetAttachments(), std::back_inserter(attachments));
      else
        attachments.push_back(attachment);
    }
    return attachments;
  }

  // Each attachment checks itself as it loads.
  std::vector<std::string> Validate() const {
    // Stops at the first null entry, so a pack with several reports them one at a time.
    for (size_t index = 0; index < _attachments.size(); ++index)
      if (!_attachments[index]) return {Format("_attachments[{}]: an attachment that is null gives nothing", index)};
    return {};
  }

  // The lists are separate but their refs point to the same attachments, so a change inside one
  // attachment shows in both packs.
  Ref<BaseAttachment> Clone() const override {
    const auto clone = New<QuestDependentItemConsumableAttachmentPack>();
    clone->_attachments = _attachments;
    clone->_questUid = _questUid;
    return clone;
  }

private:
  void Draw() {
    _cachedAttachments.emplace();
    Random& random = Engine::Current().GetRandom();
    // With a probability of 0.25, a random number of 0.2 keeps the attachment and 0.3 drops it.
    // Null entries are passed over, so GetAttachments need not check for them.
    for (const auto& attachment : _attachments)
      if (attachment && attachment->Probability() >= random.NextDouble()) _cachedAttachments->push_back(attachment);
  }

  bool IsQuestStarted() const {
    // Without a quests service no quest counts as started, and the pack gives nothing.
    const auto quests = Session::Service::TryGet<IQuestsService>();
    if (!quests) return false;
    return std::ranges::any_of(quests->Quests(), [&](const Ref<IQuest>& quest) {
      return quest && quest->Uid() == _questUid && quest->CurrentState() == QuestState::Started;
    });
  }

  std::vector<Ref<BaseAttachment>> _attachments;
  std::string _questUid;
  // Empty until the first draw. A drawn but empty list is a valid result and is not drawn again.
  std::optional<std::vector<Ref<BaseAttachment>>> _cachedAttachments;

  STORED(QuestDependentItemConsumableAttachmentPack, BaseAttachment, _attachments, _questUid);
};

REGISTER_CHECKED_STORED(QuestDependentItemConsumableAttachmentPack);

}  // namespace Tidewell
