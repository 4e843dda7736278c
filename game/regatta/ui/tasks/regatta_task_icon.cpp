/*
 * Puts up to two sprites on a pair of images: a consumable's icon over the kind's icon, or the
 * kind's icon by itself.
 */
#include "game/regatta/ui/tasks/regatta_task_icon.h"

#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/set_active.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/regatta/config/regatta_task_configs.h"
#include "game/regatta/logic/regatta_task.h"

namespace Tidewell {

void ShowRegattaTaskIcon(const Ref<RegattaTask>& task, const Ref<Image>& icon, const Ref<Image>& background) {
  // The background starts hidden and empty, so an image used again can't keep the kind of the task
  // before.
  SetActive(background, false);
  if (background) background->SetSprite(nullptr);
  const auto& config = task->RegattaTaskConfig();
  const Ref<Sprite> kind = config ? config->Icon() : nullptr;
  if (const auto& consumable = task->ConsumableConfig()) {
    icon->SetSprite(consumable->Icon());
    if (kind && background) {
      background->SetSprite(kind);
      SetActive(background, true);
    }
  } else if (kind) {
    icon->SetSprite(kind);
  }
}

}  // namespace Tidewell
