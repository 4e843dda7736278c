#pragma once

#include "game/services/time/i_time_service.h"
