#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// A loaded set of root objects. Besides the active scene there is a persistent scene (objects
// kept by DontDestroyOnLoad) and the template store, whose objects never get hooks.
class Scene {
public:
    enum class Kind { Regular, Persistent, Templates };

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Kind kind() const { return kind_; }
    bool runsHooks() const { return kind_ != Kind::Templates; }
    // True from the start of its unload on. Objects created in it from then on (by an OnDestroy that
    // the unload runs) get no hooks and are destroyed with it, unless moved out to a live scene.
    bool unloading() const { return unloading_; }
    // True when name is this scene's name or one of its aliases ("Menu" for "Main Menu").
    bool NameIs(std::string_view name) const;
    // Roots in creation order, destroyed ones left out.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

    Scene(std::string name, int buildIndex, Kind kind) : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject* go) { roots_.push_back(go); }
    void RemoveRoot(GameObject* go);

    std::string name_;
    int buildIndex_ = -1;
    Kind kind_ = Kind::Regular;
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace eng
