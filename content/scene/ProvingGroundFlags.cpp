#include "content/scene/ProvingGroundFlags.h"

#include <string>

#include "content/scene/ProvingGround.h"
#include "engine/app/Application.h"
#include "engine/core/SceneManager.h"

namespace content {

namespace {

// Empty when the line runs the Proving Ground (naming it if it named no scene), else why not.
std::string OnTheProvingGround(eng::AppOptions& o, const std::string& flag) {
    const std::string name = ProvingGroundPlan::Default().sceneName;
    if (o.scene.empty()) o.scene = name;
    if (eng::SceneManager::Resolve(o.scene) != name)
        return flag + " runs on the Proving Ground: use --scene \"" + name + "\" or no --scene";
    return {};
}

// The Proving Ground's builder for this run, in place of the plain one.
void Rebuild(ProvingGround::Options options) {
    eng::SceneManager::Register(ProvingGroundPlan::Default().sceneName, [options](eng::Scene&) {
        ProvingGround::Build(ProvingGroundPlan::Default(), options);
    });
}

}  // namespace

void ProvingGroundFlags::Register() {
    eng::Application::AddFlag("--autopilot", "the truck drives itself round the Proving Ground",
                              [](eng::AppOptions& o) {
                                  std::string error = OnTheProvingGround(o, "--autopilot");
                                  if (error.empty()) Rebuild({.player = true, .autopilot = true});
                                  return error;
                              });
}

}  // namespace content
