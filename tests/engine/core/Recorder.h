/*
 * Gives tests a behaviour that writes the hooks it receives to a journal, so their order can be
 * compared as a list of strings.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace test {

// Every hook of a Recorder appends "<name>.<Hook>" to one shared journal.
inline std::vector<std::string>& journal() {
    // A static in an inline function is one object for the whole program, however many files
    // include it.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public eng::Behaviour {
public:
    // Stays R for hooks that run inside AddComponent, before AddRecorder sets the label.
    std::string label = "R";
    void Note(const char* hook) { journal().push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

inline Recorder* AddRecorder(eng::GameObject* go, std::string label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
}

}  // namespace test
