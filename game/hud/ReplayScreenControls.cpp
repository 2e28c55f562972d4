#include "game/hud/ReplayScreenControls.h"

#include "game/replay/ReplayManager.h"

namespace game {

void ReplayScreenControls::Update() {}

void ReplayScreenControls::ViewReplay() {}

void ReplayScreenControls::SaveReplay() {}

void ReplayScreenControls::Pause() {}

void ReplayScreenControls::Faster() {}

void ReplayScreenControls::Slower() {}

void ReplayScreenControls::Reverse() {}

void ReplayScreenControls::StepBack() {}

void ReplayScreenControls::StepForward() {}

void ReplayScreenControls::SwitchCamera() {}

void ReplayScreenControls::Exit() {}

float ReplayScreenControls::FasterRate(float rate) { return rate; }

float ReplayScreenControls::SlowerRate(float rate) { return rate; }

int ReplayScreenControls::ScrubFrame(float, int) { return 0; }

std::string ReplayScreenControls::RateText(float) { return ""; }

}  // namespace game
