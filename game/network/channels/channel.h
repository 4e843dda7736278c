#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Decides whether a request goes at once or waits in its channel's queue, and how loudly its failure is reported.
enum class Channel {
  DirectCriticalErrors,
  DirectLowErrors,
  DirectWarningErrors,
  DirectMediumErrors,
  DirectDisableErrors,
  QueueMarketMedium,
  QueueChatLow,
  QueueLow,
  QueueWarning,
  QueueChatDisable,
  QueuePeopleMedium,
  QueueNeighborhoodCritical,
  QueueExpeditionsCritical,
  EnvironmentCritical,
};
ENUM_NAMES(Channel, DirectCriticalErrors, DirectLowErrors, DirectWarningErrors, DirectMediumErrors, DirectDisableErrors,
           QueueMarketMedium, QueueChatLow, QueueLow, QueueWarning, QueueChatDisable, QueuePeopleMedium,
           QueueNeighborhoodCritical, QueueExpeditionsCritical, EnvironmentCritical);

}  // namespace Tidewell
