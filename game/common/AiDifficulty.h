#pragma once

namespace game {

// How hard the computer racers drive. "Meduim" is the name the stored preferences use.
enum class AiDifficulty { Custom, Easy, Meduim, Hard };

inline const char* AiDifficultyName(AiDifficulty d) {
    switch (d) {
        case AiDifficulty::Custom:
            return "Custom";
        case AiDifficulty::Easy:
            return "Easy";
        case AiDifficulty::Meduim:
            return "Meduim";
        case AiDifficulty::Hard:
            return "Hard";
    }
    return "Custom";
}

}  // namespace game
