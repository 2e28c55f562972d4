#include "game/race/track/CheckpointContainer.h"
