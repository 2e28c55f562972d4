#include "content/Scenes.h"
#include "content/scene/ProvingGroundFlags.h"
#include "engine/app/Application.h"

int main(int argc, char** argv) {
    content::RegisterScenes();
    content::ProvingGroundFlags::Register();
    return eng::Application::Run(argc, argv);
}
