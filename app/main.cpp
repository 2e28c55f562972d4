#include <string_view>

#include "content/Scenes.h"
#include "content/scene/ProvingGroundFlags.h"
#include "content/scene/RaceCommandLine.h"
#include "content/scene/RaceScene.h"
#include "content/scene/ReplayCommandLine.h"
#include "engine/app/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

int main(int argc, char** argv) {
    // A headless run never draws: what is made while registering needs no pixels or vertices either.
    // The player starts a race from the starting grid; runs that drive or capture themselves
    // (headless, the autopilot, a screenshot) keep the countdown that starts by itself.
    bool scripted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--headless") eng::Texture2D::keepPixels = eng::Mesh::keepArrays = false;
        if (arg == "--headless" || arg == "--autopilot" || arg == "--screenshot") scripted = true;
    }
    content::RaceScene::startingGrid = !scripted;
    content::RegisterScenes();
    content::ProvingGroundFlags::Register();
    content::RaceCommandLine::Register();
    content::ReplayCommandLine::Register();
    return eng::Application::Run(argc, argv);
}
