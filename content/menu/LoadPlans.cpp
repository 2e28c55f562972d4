#include "content/menu/LoadPlans.h"

namespace content {

void LoadPlans::Register() {}

}  // namespace content
