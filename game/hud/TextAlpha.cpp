/*
 * Sets a text's alpha each frame from a triangle wave, and leaves its colour and hidden or empty
 * texts alone.
 */
#include "game/hud/TextAlpha.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

float TextAlpha::AlphaAt(float realTime, float speed) {
    // One blink takes 2 units: 0 gives alpha 0, 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5.
    float phase = std::fmod(realTime * speed, 2.0f);
    // fmod keeps the sign of its input, so a negative speed needs shifting back into 0..2.
    if (phase < 0.0f) phase += 2.0f;
    return 1.0f - std::fabs(phase - 1.0f);
}

void TextAlpha::Awake() {
    if (!text) text = GetComponent<eng::Text>();
}

void TextAlpha::Update() {
    eng::Text* t = text.get();
    if (!t || !t->enabled() || t->text().empty()) return;
    eng::Color c = t->color();
    c.a = AlphaAt(eng::Time::realtimeSinceStartup(), fadeSpeed);
    t->SetColor(c);
}

}  // namespace game
