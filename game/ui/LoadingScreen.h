#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The game's one way between scenes: an overlay with the scene's title, a tip and a bar that shows
// the load's real work, over every load.
class LoadingScreen : public eng::Behaviour {
public:
    static inline LoadingScreen* instance = nullptr;
    eng::Ref<eng::GameObject> panel;  // full-screen, opaque, catches pointers
    eng::Ref<eng::Text> title, tip, percent;
    eng::Ref<eng::Image> bar;       // Filled horizontal
    std::vector<std::string> tips;  // "LoadingTips" text resource, one per line
    static inline std::map<std::string, std::string, std::less<>> titles;  // scene -> "Dustbowl Speedway"
    // The one operation. Without an instance: SceneManager::LoadScene. A name not registered: the
    // engine's error line, false. While a load runs: ignored, false.
    static bool LoadLevel(const std::string& scene);
    // Starts preparing a scene with its activation held and nothing shown; a later LoadLevel of the
    // same scene takes it over.
    static void Preload(const std::string& scene);
    bool loading() const;
    float shownFraction() const;
    int loadsShown() const;
    void Awake() override;
    void OnDestroy() override;

    // What the last shown load took, from the request to the new scene's first frame (realtime).
    struct LoadFigure {
        std::string scene;
        double seconds = -1.0;
    };
    static inline LoadFigure lastLoad{"", -1.0};
    // Realtime at which the overlay first lifted off a scene named by `interactiveScene`; < 0 before.
    static inline double firstInteractiveAt = -1.0;
    static inline double firstInteractiveWall =
        -1.0;  // the same moment, wall seconds since the program began
    static inline std::string interactiveScene = "Main Menu";

private:
    eng::Routine Run(std::string scene);
    void Show(float fraction);
    std::shared_ptr<eng::AsyncOperation> op_;
    std::string scene_;
    int tipIndex_ = 0;
    int shown_ = 0;
    bool running_ = false;
    float fraction_ = 0.0f;
    int percentShown_ = -1;
};

}  // namespace game
