#include "game/race/track/SpawnpointContainer.h"
