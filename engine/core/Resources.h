#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class GameObject;

// The game's resource catalogue. Templates ("PlayerVehicles/Buggy0") are built by a registered
// builder on first request into the template store, where they get no hooks; other assets are
// made by registered factories and shared. Text resources are the .txt files of assets/, by name
// without extension. Names are looked up in the catalogue only, never joined into a path.
class Resources {
public:
    using TemplateBuilder = std::function<GameObject*()>;
    static void RegisterTemplate(std::string name, TemplateBuilder builder);
    static bool HasTemplate(std::string_view name);
    // The template object, or null (logged) when no template has that name.
    static GameObject* Load(std::string_view name);
    // The name a built template was loaded under; "" for any other object.
    static std::string NameOf(const GameObject& builtTemplate);

    template <class T>
    static void RegisterAsset(std::string name, std::function<std::shared_ptr<T>()> factory) {
        RegisterAssetErased(std::type_index(typeid(T)), std::move(name),
                            [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
    }
    // The shared asset, made on first request; null (logged) when unknown.
    template <class T>
    static std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::static_pointer_cast<T>(LoadAssetErased(std::type_index(typeid(T)), name));
    }

    static std::optional<std::string> LoadText(std::string_view name);
    // The text resource split into lines (trailing carriage returns and blank lines dropped).
    static std::vector<std::string> LoadLines(std::string_view name);

    // assets/ beside the sources, unless DUSTBOWL_ASSETS_DIR or this call says otherwise.
    static void SetAssetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path assetDirectory();
    // Forgets built templates and assets (their objects belong to the engine that built them).
    static void ClearBuilt();

private:
    static void RegisterAssetErased(std::type_index type, std::string name,
                                    std::function<std::shared_ptr<void>()> factory);
    static std::shared_ptr<void> LoadAssetErased(std::type_index type, std::string_view name);
};

}  // namespace eng
