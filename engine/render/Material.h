#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace eng {

class Shader;
class Texture;

// How a surface is drawn: a shader by name and the named values it reads (colours, floats,
// vectors, textures), keyword switches and a render queue. Materials are shared assets; a renderer's
// own copy comes from Renderer::material(). Values for names the shader does not read are kept (a
// later shader may read them) and otherwise ignored.
class Material {
public:
    explicit Material(std::string_view shaderName = "Standard", std::string name = "");
    explicit Material(Shader* shader, std::string name = "");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The shader in use; a missing one (logged once) draws as magenta.
    Shader* shader() const { return shader_; }
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(Shader* shader);
    void SetShader(std::string_view name);

    // The main colour, "_Color" (white when unset).
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const;
    void SetMainTextureScale(Vector2 s);
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(Vector2 o);

    void SetColor(std::string_view name, Color c);
    void SetFloat(std::string_view name, float v);
    void SetVector(std::string_view name, Vector4 v);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    void SetColor(int id, Color c);
    void SetFloat(int id, float v);
    void SetVector(int id, Vector4 v);
    void SetTexture(int id, std::shared_ptr<Texture> t);
    // Unset values read as the shader's default, or neutral (white, 0, null) when it has none.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // True when the shader reads that name.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    // Bit i set when the shader's keyword i is enabled (the variant a backend compiles).
    uint32_t variantMask() const { return variantMask_; }

    // Draw order bucket: -1 takes the shader's (2000 opaque, 3000 transparent).
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // Backend access to the stored values, by property id.
    struct Value {
        int id;
        Vector4 v;
    };
    struct TextureValue {
        int id;
        std::shared_ptr<Texture> texture;
    };
    const std::vector<Value>& values() const { return values_; }
    const std::vector<TextureValue>& textures() const { return textures_; }
    const Value* FindValue(int id) const;
    const Texture* FindTexture(int id, bool& found) const;
    // Grows with every change (backends skip re-binding an unchanged material).
    uint32_t version() const { return version_; }

private:
    void SetValue(int id, Vector4 v);
    Vector4 ValueOrDefault(int id, Vector4 fallback) const;
    void UpdateVariant();

    std::string name_;
    std::string shaderName_;
    Shader* shader_ = nullptr;
    std::vector<Value> values_;
    std::vector<TextureValue> textures_;
    std::vector<std::string> keywords_;
    uint32_t variantMask_ = 0;
    int renderQueue_ = -1;
    uint32_t version_ = 1;
};

}  // namespace eng
