/*
 * Keeps a material's values in short lists searched by property id; the overloads that take a name
 * turn it into an id and forward. Number and colour reads try the material's own value, then the
 * shader's default, then a neutral fallback. Changing the shader or the keywords rebuilds the
 * variant mask, because the bit positions belong to the shader. These changes and value writes
 * raise version_, by which a backend notices that its bound state is stale.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

Material::Material(std::string_view shaderName, std::string name) : name_(std::move(name)) {
    SetShader(shaderName);
    // Runs after SetShader because an empty name falls back to shaderName_, which SetShader fills.
    if (name_.empty()) name_ = shaderName_;
}

Material::Material(Shader* shader, std::string name) : name_(std::move(name)) {
    SetShader(shader);
    if (name_.empty()) name_ = shaderName_;
}

// The copy shares the textures but has its own value lists. version_ is left out and starts again
// at 1, so a version says something only together with the material it came from.
Material::Material(const Material& other)
    : name_(other.name_),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      values_(other.values_),
      textures_(other.textures_),
      keywords_(other.keywords_),
      variantMask_(other.variantMask_),
      renderQueue_(other.renderQueue_) {}

void Material::SetShader(Shader* shader) {
    shader_ = shader;
    shaderName_ = shader ? shader->name() : std::string("Hidden/Error");
    UpdateVariant();
    ++version_;
}

void Material::SetShader(std::string_view name) {
    shader_ = Shader::Find(name);
    // Keeps the name that was asked for, whatever Find returned.
    shaderName_ = std::string(name);
    UpdateVariant();
    ++version_;
}

Vector2 Material::mainTextureScale() const {
    const Vector4 st = GetVector("_MainTex_ST");
    return {st.x, st.y};
}
// _MainTex_ST packs the scale in xy and the offset in zw, so each setter reads the vector and
// writes the other half back.
void Material::SetMainTextureScale(Vector2 s) {
    const Vector4 st = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", Vector4(s.x, s.y, st.z, st.w));
}
Vector2 Material::mainTextureOffset() const {
    const Vector4 st = GetVector("_MainTex_ST");
    return {st.z, st.w};
}
void Material::SetMainTextureOffset(Vector2 o) {
    const Vector4 st = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", Vector4(st.x, st.y, o.x, o.y));
}

void Material::SetValue(int id, Vector4 v) {
    for (Value& value : values_)
        if (value.id == id) {
            // Writing an equal value leaves version_ alone, so repeating it every frame does not
            // look like a change.
            if (value.v != v) {
                value.v = v;
                ++version_;
            }
            return;
        }
    values_.push_back({id, v});
    ++version_;
}

void Material::SetColor(int id, Color c) { SetValue(id, c.ToVector4()); }
void Material::SetFloat(int id, float v) { SetValue(id, Vector4(v, 0, 0, 0)); }
void Material::SetVector(int id, Vector4 v) { SetValue(id, v); }
void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    for (TextureValue& tv : textures_)
        if (tv.id == id) {
            tv.texture = std::move(t);
            ++version_;
            return;
        }
    textures_.push_back({id, std::move(t)});
    ++version_;
}

void Material::SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
void Material::SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
void Material::SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
}

const Material::Value* Material::FindValue(int id) const {
    for (const Value& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// Both a texture stored as null and a missing entry return null; found tells them apart. The
// pointer is borrowed from the stored shared_ptr.
const Texture* Material::FindTexture(int id, bool& found) const {
    for (const TextureValue& t : textures_)
        if (t.id == id) {
            found = true;
            return t.texture.get();
        }
    found = false;
    return nullptr;
}

Vector4 Material::ValueOrDefault(int id, Vector4 fallback) const {
    if (const Value* v = FindValue(id)) return v->v;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultValue;
    return fallback;
}

Color Material::GetColor(std::string_view name) const {
    return Color(ValueOrDefault(Shader::PropertyToID(name), Vector4(1, 1, 1, 1)));
}
float Material::GetFloat(std::string_view name) const {
    return ValueOrDefault(Shader::PropertyToID(name), Vector4()).x;
}
Vector4 Material::GetVector(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    // Texture tiling reads (1, 1, 0, 0) when nothing says otherwise.
    return ValueOrDefault(id, name.ends_with("_ST") ? Vector4(1, 1, 0, 0) : Vector4());
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    for (const TextureValue& t : textures_)
        if (t.id == id) return t.texture;
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return shader_ && shader_->HasProperty(Shader::PropertyToID(name));
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps each keyword in the list once, so the single erase in DisableKeyword is enough.
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    UpdateVariant();
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    UpdateVariant();
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Keywords the shader does not know stay in the list without a bit and can take effect after a
// shader change. The mask has room for indices 0 to 31; enabled keywords 0 and 3 give 1 + 8 = 9.
void Material::UpdateVariant() {
    variantMask_ = 0;
    if (!shader_) return;
    for (const std::string& k : keywords_)
        if (int i = shader_->KeywordIndex(k); i >= 0 && i < 32) variantMask_ |= 1u << i;
}

int Material::renderQueue() const {
    // Any negative value defers to the shader, so 0 is a real override.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : 2000;
}

}  // namespace eng
