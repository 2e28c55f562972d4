#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace game {

// Blinks a text: its alpha runs a triangle wave in real time, so it blinks on a paused screen too.
class TextAlpha : public eng::Behaviour {
public:
    eng::Ref<eng::Text> text;  // the text on the same object when left empty
    float fadeSpeed = 2.0f;

    void Awake() override;
    void Update() override;

    static float AlphaAt(float realTime, float fadeSpeed);
};

}  // namespace game
