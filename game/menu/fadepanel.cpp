#include "game/menu/fadepanel.h"

namespace game {

void fadepanel::Play_Enable() {}
void fadepanel::Show_Selected_Car() {}
void fadepanel::PlaySound() {}
void fadepanel::StopSound() {}

}  // namespace game
