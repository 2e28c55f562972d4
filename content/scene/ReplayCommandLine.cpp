#include "content/scene/ReplayCommandLine.h"

namespace content {

void ReplayCommandLine::Register() {}

}  // namespace content
