/*
 * Keeps news progress in the profile as two members, an object of started records keyed by uid and
 * an array of completed uids, and builds typed entries from stored records or feed elements. The
 * two commands hand their entry to the model through UpdateModelCommand; completing an entry takes
 * its record out of the first member and adds its uid to the second. A uid that is no single path
 * step is refused both when an entry is built and when it is written.
 */
#include "game/news/news_model.h"

#include "base/xml/xml.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/log/log.h"
#include "game/news/news_kinds.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

class NewsModel final : public INewsModel {
public:
  using INewsModel::INewsModel;

  std::vector<std::pair<std::string, std::optional<Json>>> Entries() const override {
    std::vector<std::pair<std::string, std::optional<Json>>> entries;
    const Json started = Read<Json>(STARTED_KEY, Json::Object());
    if (!started.IsObject()) return entries;
    for (const auto& [uid, record] : started.Members())
      entries.emplace_back(uid, record.IsObject() ? std::optional(record) : std::nullopt);
    return entries;
  }

  std::vector<std::string> CompletedNews() const override {
    std::vector<std::string> uids;
    const Json complete = Read<Json>(COMPLETE_KEY, Json::Array());
    if (!complete.IsArray()) return uids;
    for (const Json& uid : complete.Items())
      if (uid.IsString()) uids.push_back(uid.String());
    return uids;
  }

  void UpdateNews(const Ref<INews>& news) override {
    // A uid such as "a.b" would give the path "started.a.b", two steps instead of one, so nothing
    // is written for it.
    if (!NewsUtility::IsStorableUid(news->Uid())) return;
    Json record = Json::Object();
    // When the entry does not serialize, a record stored earlier stays as it was.
    if (news->TrySerialize(record)) Write(StartedPath(news->Uid()), record);
  }

  void CompleteNews(const Ref<INews>& news) override {
    if (!NewsUtility::IsStorableUid(news->Uid())) return;
    if (Pipe()->IsPathExist(PathOf(StartedPath(news->Uid())))) Pipe()->Remove(PathOf(StartedPath(news->Uid())));
    Json complete = Read<Json>(COMPLETE_KEY, Json::Array());
    // A stored value of another type is replaced by an empty array, so that the uid can still be
    // added.
    if (!complete.IsArray()) complete = Json::Array();
    complete.Add(news->Uid());
    Write(COMPLETE_KEY, complete);
  }

protected:
  Task<> OnInitializeFirstTimeMigration() override {
    if (Pipe()->IsPathExist(ModelPath())) Pipe()->Remove(ModelPath());
    return {};
  }

private:
  static std::string StartedPath(const std::string& uid) { return std::string(STARTED_KEY) + "." + uid; }
};

REGISTER_STATE_MODEL(NewsModel, "news");

Task<> UpdateNewsCommand::Execute(this UpdateNewsCommand self) {
  // The lambda holds its own reference to the entry, because the command object is gone once this
  // function has returned its task.
  return UpdateModelCommand<INewsModel>([news = self.News](const Ref<INewsModel>& model) { model->UpdateNews(news); })
      .Execute();
}

Task<> CompleteNewsCommand::Execute(this CompleteNewsCommand self) {
  return UpdateModelCommand<INewsModel>([news = self.News](const Ref<INewsModel>& model) { model->CompleteNews(news); })
      .Execute();
}

namespace NewsUtility {
namespace {

Ref<INews> MakeKind(const std::string& kind, const std::string& uid) {
  if (kind == SIMPLE) return New<SimpleNews>(uid);
  if (kind == UPDATE) return New<UpdateNews>(uid);
  if (kind == INFO_LENS) return New<InfoLensNews>(uid);
  if (kind == UPDATE_LOCATION) return New<UpdateLocationsNews>(uid);
  if (kind == REWARD) return New<RewardNews>(uid);
  if (kind == LOCATION_EVENT) return New<LocationEventNews>(uid);
  if (kind == CHARGER) return New<ChargerRewardNews>(uid);
  if (kind == CUSTOM_REWARD) return New<CustomRewardNews>(uid);
  return nullptr;
}

bool WarnUnlessStorable(const std::string& uid) {
  if (IsStorableUid(uid)) return true;
  Log::Warning("[News] The uid '" + uid + "' is empty or holds a \".\" or a space; the entry is left out");
  return false;
}

}  // namespace

bool IsStorableUid(const std::string& uid) {
  return !uid.empty() && uid.find_first_of(". \t\r\n") == std::string::npos;
}

Ref<INews> TryCreateNewsItem(const std::string& uid, const Json& record) {
  const Json* type = record.IsObject() ? record.Find("type") : nullptr;
  if (!type || !type->IsString()) return nullptr;
  // An unknown kind ends here without a warning about the uid, since the kind is tested first.
  const auto news = MakeKind(type->String(), uid);
  if (!news || !WarnUnlessStorable(uid)) return nullptr;
  // The result of the read is not tested, unlike for a feed element; the uid is checked once more
  // on the entry itself, after the record has been read into it.
  news->TryDeserialize(record);
  return WarnUnlessStorable(news->Uid()) ? news : nullptr;
}

Ref<INews> TryCreateNewsItem(const XmlElement& element) {
  const auto id = element.Attribute("id");
  if (!id) {
    LogNotFound(element, XmlNodeType::Attribute, "id");
    return nullptr;
  }
  const auto subtype = element.Attribute("subtype");
  if (!subtype) {
    LogNotFound(element, XmlNodeType::Attribute, "subtype");
    return nullptr;
  }
  const auto news = MakeKind(*subtype, *id);
  if (!news || !WarnUnlessStorable(*id)) return nullptr;
  // A time that does not read would end the entry at once, and its uid could never come again.
  if (!news->TryDeserialize(element)) {
    Log::Warning("[News] The feed's entry '" + *id + "' has a number that does not read; the entry is left out");
    return nullptr;
  }
  return news;
}

bool IsCompleted(const std::string& uid) {
  const auto model = ProfileServiceUtility::GetModel<INewsModel>();
  if (!model) return false;
  // The list is kept in a local because the found iterator points into it. Without a model no uid
  // counts as completed.
  const auto completed = model->CompletedNews();
  return std::ranges::find(completed, uid) != completed.end();
}

}  // namespace NewsUtility

}  // namespace Tidewell
