#include "game/race/track/Checkpoint.h"
