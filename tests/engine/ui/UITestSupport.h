#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineTest.h"

namespace test {

// A headless engine at 1280 x 720 (canvas scale 2/3) whose event system is driven by hand.
class UITest : public EngineTest {
protected:
    UITest() {
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(1280, 720);
        events().readsInput = false;
    }
    eng::EventSystem& events() { return engine.GetSystem<eng::EventSystem>(); }
    // Where an element is on screen now (laid out first, as a frame would).
    static eng::Vector2 Centre(const eng::GameObject* go) {
        eng::UISystem::Get().UpdateLayout();
        return go->GetComponent<eng::RectTransform>()->screenRect().center();
    }
    void Press(eng::Vector2 p, int pointer = 1) { events().ProcessPointer(pointer, p, true); }
    void Release(eng::Vector2 p, int pointer = 1) { events().ProcessPointer(pointer, p, false); }
    void Click(eng::Vector2 p, int pointer = 1) {
        Press(p, pointer);
        Release(p, pointer);
    }
    void Click(const eng::GameObject* go) { Click(Centre(go)); }
    // Presses at from, moves there in steps, releases at to.
    void Drag(eng::Vector2 from, eng::Vector2 to, int steps = 4, int pointer = 1) {
        Press(from, pointer);
        for (int i = 1; i <= steps; ++i)
            events().ProcessPointer(pointer, eng::Vector2::Lerp(from, to, static_cast<float>(i) / steps), true);
        Release(to, pointer);
    }
    eng::Transform* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        return &eng::UIFactory::CreateCanvas(name, order)->transform();
    }
};

}  // namespace test
