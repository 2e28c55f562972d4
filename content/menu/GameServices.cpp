#include "content/menu/GameServices.h"

namespace content {

void GameServices::Ensure() {}

}  // namespace content
