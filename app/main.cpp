#include "content/Scenes.h"
#include "content/scene/ProvingGroundFlags.h"
#include "content/scene/RaceCommandLine.h"
#include "engine/app/Application.h"

int main(int argc, char** argv) {
    content::RegisterScenes();
    content::ProvingGroundFlags::Register();
    content::RaceCommandLine::Register();
    return eng::Application::Run(argc, argv);
}
