#include "game/hud/RaceUI.h"
