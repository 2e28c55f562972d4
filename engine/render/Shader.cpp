/*
 * Keeps two program-wide tables, one turning property names into ints and one owning the
 * registered shaders. Both are built on first use, and building the shader table registers the
 * built-in list, which interns its property names on the way. Entries are never removed, so an id
 * keeps its meaning for the whole run.
 */
#include "engine/render/Shader.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/ShaderLibrary.h"

namespace eng {
namespace {

// Transparent hashing lets string_view look-ups skip building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct PropertyNames {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames p;
    return p;
}

// Each shader has its own allocation, so pointers handed out by Find and Add survive growth of the
// vector.
struct Registry {
    std::vector<std::unique_ptr<Shader>> shaders;
    Shader* error = nullptr;
    Registry() {
        // Add may use the name table but must not call Shaders(), whose static is still being
        // built here.
        for (ShaderDesc& d : ShaderLibrary::BuiltIn()) Add(std::move(d));
        error = Find("Hidden/Error");
    }
    Shader* Find(std::string_view name) const {
        for (const auto& s : shaders)
            if (s->name() == name) return s.get();
        return nullptr;
    }
    Shader* Add(ShaderDesc d) {
        for (ShaderProperty& p : d.properties) p.id = Shader::PropertyToID(p.name);
        // The size is read before the push, so the first shader gets index 0 and the index equals
        // its place in the vector.
        shaders.push_back(std::make_unique<Shader>(std::move(d), static_cast<int>(shaders.size())));
        return shaders.back().get();
    }
};
Registry& Shaders() {
    static Registry r;
    return r;
}

}  // namespace

Shader::Shader(ShaderDesc desc, int index) : desc_(std::move(desc)), index_(index) {}

Shader* Shader::Find(std::string_view name) {
    if (Shader* s = Shaders().Find(name)) return s;
    Log::WarningOnce("shader:" + std::string(name), "Shader not found: " + std::string(name));
    return nullptr;
}

Shader* Shader::Error() { return Shaders().error; }

Shader* Shader::Register(ShaderDesc desc) {
    Registry& r = Shaders();
    if (Shader* existing = r.Find(desc.name)) {
        Log::Warning("Shader " + desc.name + " is already registered; keeping the first one");
        return existing;
    }
    return r.Add(std::move(desc));
}

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& p = Names();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    // An id is the name's position in names: the first new name gets 0, the next 1.
    const int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string empty;
    const PropertyNames& p = Names();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<size_t>(id)] : empty;
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (const ShaderProperty& p : desc_.properties)
        if (p.id == id) return &p;
    return nullptr;
}

int Shader::KeywordIndex(std::string_view keyword) const {
    for (size_t i = 0; i < desc_.keywords.size(); ++i)
        if (desc_.keywords[i] == keyword) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
