#include <string_view>

#include "content/Scenes.h"
#include "content/scene/ProvingGroundFlags.h"
#include "content/scene/RaceCommandLine.h"
#include "engine/app/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

int main(int argc, char** argv) {
    // A headless run never draws: what is made while registering needs no pixels or vertices either.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--headless") eng::Texture2D::keepPixels = eng::Mesh::keepArrays = false;
    content::RegisterScenes();
    content::ProvingGroundFlags::Register();
    content::RaceCommandLine::Register();
    return eng::Application::Run(argc, argv);
}
