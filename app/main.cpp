#include "content/Scenes.h"
#include "engine/app/Application.h"

int main(int argc, char** argv) {
    content::RegisterScenes();
    return eng::Application::Run(argc, argv);
}
