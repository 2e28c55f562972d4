/*
 * Keeps one global catalogue of how to make resources and of what has been made so far. Templates
 * and assets are registered as functions and run on first request, after which the stored result
 * is handed out again. Texts work differently: the asset directory is indexed once, but a file is
 * read anew on each request. ClearBuilt drops the results and keeps the registrations, so later
 * requests build again.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#ifndef DUSTBOWL_ASSET_DIR
#define DUSTBOWL_ASSET_DIR "assets"
#endif

namespace eng {
namespace {

// The type is part of the key, so two types can share a name, and the cast back from
// shared_ptr<void> in LoadAsset gets the type that was registered.
struct AssetKey {
    std::type_index type;
    std::string name;
    bool operator<(const AssetKey& o) const { return type != o.type ? type < o.type : name < o.name; }
};

struct Catalogue {
    std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
    // Holds Refs, not pointers, so a template that has been destroyed reads as null and Load
    // builds it again.
    std::map<std::string, Ref<GameObject>, std::less<>> built;
    std::map<const GameObject*, std::string> names;  // built template -> its name
    std::map<AssetKey, std::function<std::shared_ptr<void>()>> factories;
    std::map<AssetKey, std::shared_ptr<void>> assets;
    std::optional<std::filesystem::path> assetDir;
    std::map<std::string, std::filesystem::path, std::less<>> texts;
    bool textsScanned = false;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

void ScanTexts(Catalogue& c) {
    if (c.textsScanned) return;
    // Set before the scan, so a directory that cannot be read is not tried again until
    // SetAssetDirectory resets the flag.
    c.textsScanned = true;
    std::error_code ec;
    const auto dir = Resources::assetDirectory();
    // Looks at the directory itself, not its subdirectories. A failure to open or advance ends the
    // loop and keeps what was found so far.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".txt")
            c.texts[it->path().stem().string()] = it->path();
    }
}

}  // namespace

void Resources::RegisterTemplate(std::string name, TemplateBuilder builder) {
    // Registering a name again replaces its builder, but a template already built is still
    // returned while it lives and until ClearBuilt.
    catalogue().templates[std::move(name)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view name) {
    const auto& t = catalogue().templates;
    return t.find(name) != t.end();
}

GameObject* Resources::Load(std::string_view name) {
    Catalogue& c = catalogue();
    if (auto it = c.built.find(name); it != c.built.end())
        if (GameObject* go = it->second.get()) return go;
    auto builder = c.templates.find(name);
    if (builder == c.templates.end()) {
        Log::Error("Resource '" + std::string(name) + "' not found");
        return nullptr;
    }
    Engine& engine = Engine::current();
    Scene* previous = engine.creationSceneOverride();  // a scene builder may be loading templates
    // New objects must land in the template scene while the builder runs. Builders may load other
    // templates: the inner call restores the template scene, the outer one whatever was set before
    // it.
    engine.SetCreationScene(&engine.templateScene());
    GameObject* go = builder->second();
    engine.SetCreationScene(previous);
    if (!go) {
        Log::Error("Resource '" + std::string(name) + "' could not be built");
        return nullptr;
    }
    c.built[std::string(name)] = Ref<GameObject>(go);
    c.names[go] = std::string(name);
    return go;
}

std::string Resources::NameOf(const GameObject& builtTemplate) {
    const Catalogue& c = catalogue();
    // The address serves only as a key and is not dereferenced. If another object now occupies the
    // address of a destroyed template, the old name is found here, but the Ref in built no longer
    // resolves to that object and the result is "".
    auto it = c.names.find(&builtTemplate);
    if (it == c.names.end()) return "";
    // The address may have been reused after ClearBuilt or a destroyed template: check it still is.
    auto b = c.built.find(it->second);
    return b != c.built.end() && b->second.get() == &builtTemplate ? it->second : "";
}

void Resources::RegisterAssetErased(std::type_index type, std::string name,
                                    std::function<std::shared_ptr<void>()> factory) {
    catalogue().factories[{type, std::move(name)}] = std::move(factory);
}

std::shared_ptr<void> Resources::LoadAssetErased(std::type_index type, std::string_view name) {
    Catalogue& c = catalogue();
    const AssetKey key{type, std::string(name)};
    if (auto it = c.assets.find(key); it != c.assets.end()) return it->second;
    auto f = c.factories.find(key);
    if (f == c.factories.end()) {
        Log::Error("Resource '" + key.name + "' not found");
        return nullptr;
    }
    auto asset = f->second();
    // Stored even when the factory returned null, so a factory runs once per key until ClearBuilt.
    c.assets[key] = asset;
    return asset;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    Catalogue& c = catalogue();
    ScanTexts(c);
    auto it = c.texts.find(name);
    if (it == c.texts.end()) {
        Log::Error("Text resource '" + std::string(name) + "' not found");
        return std::nullopt;
    }
    // Binary mode leaves line endings as they are in the file; LoadLines removes the carriage
    // returns itself.
    std::ifstream in(it->second, std::ios::binary);
    if (!in) {
        Log::Error("Text resource '" + std::string(name) + "' could not be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Resources::LoadLines(std::string_view name) {
    std::vector<std::string> lines;
    const auto text = LoadText(name);
    if (!text) return lines;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // The carriage return goes before the blank test, so a line holding nothing else is
        // dropped: "a\r\n\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

void Resources::SetAssetDirectory(const std::filesystem::path& dir) {
    Catalogue& c = catalogue();
    c.assetDir = dir;
    // The index belongs to the old directory; clearing it and the flag makes the next LoadText
    // scan the new one.
    c.texts.clear();
    c.textsScanned = false;
}

std::filesystem::path Resources::assetDirectory() {
    const Catalogue& c = catalogue();
    // A directory set by call wins over the environment variable, which wins over the compiled-in
    // default; an empty variable counts as unset. A change to the variable after the text scan
    // does not refresh the index.
    if (c.assetDir) return *c.assetDir;
    if (const char* env = std::getenv("DUSTBOWL_ASSETS_DIR"); env && *env) return env;
    return DUSTBOWL_ASSET_DIR;
}

void Resources::ClearBuilt() {
    Catalogue& c = catalogue();
    c.built.clear();
    c.names.clear();
    // Releases only the catalogue's share; an asset lives on while someone else holds a pointer to
    // it.
    c.assets.clear();
}

}  // namespace eng
