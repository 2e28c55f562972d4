#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Scene;

// A fingerprint of where a game stands: every object's name, whether it is active, and its local
// position, rotation and scale, in hierarchy order. Runs that agree to the last bit have the same
// digest; the headless report prints it so two runs on one seed can be compared.
class StateDigest {
public:
    void Add(const Scene& scene);
    uint64_t value() const { return hash_; }
    std::string hex() const;  // 16 hex digits

private:
    void Add(const GameObject& go);
    void AddBytes(const void* data, size_t size);
    void AddText(std::string_view text);

    uint64_t hash_ = 14695981039346656037ull;  // FNV-1a offset basis
};

}  // namespace eng
