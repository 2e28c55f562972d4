#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"

namespace eng {

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };
enum class ShaderPropertyType { Color, Float, Vector, Texture };

// One named input a shader reads from its material, with the value used when the material has none.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Color;
    Vector4 defaultValue;
    std::string defaultTexture = "white";  // "white", "black" or "grey" for textures
    int id = -1;                           // Shader::PropertyToID(name)
};

// What a shader is made of; built-in shaders and ones made in code by content use it.
struct ShaderDesc {
    std::string name;
    std::string vertexSource;    // GLSL body (GLES 3.0 compatible); the common header is prepended
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    std::vector<std::string> keywords;  // material keywords that select a variant (#define NAME)
    int renderQueue = 2000;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    CullMode cull = CullMode::Back;
    bool castsShadows = true;
    float depthOffset = 0.0f;    // polygon offset units (negative pulls decals towards the camera)
};

// A shader program known by name ("Standard", "Transparent/Diffuse", "Unlit/Color", ...). Backends
// compile each keyword variant on first use; the null backend never looks at the sources.
class Shader {
public:
    // The named shader, or null (one log line per name) when there is none.
    static Shader* Find(std::string_view name);
    // The stand-in drawn for a missing shader: plain magenta.
    static Shader* Error();
    // Adds a shader made in code; a name already taken keeps its first shader (logged).
    static Shader* Register(ShaderDesc desc);
    // Interned property names, so materials and backends compare ints, not strings.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& name() const { return desc_.name; }
    const ShaderDesc& desc() const { return desc_; }
    int renderQueue() const { return desc_.renderQueue; }
    BlendMode blend() const { return desc_.blend; }
    bool zWrite() const { return desc_.zWrite; }
    CullMode cull() const { return desc_.cull; }
    bool castsShadows() const { return desc_.castsShadows; }
    bool isTransparent() const { return desc_.blend != BlendMode::Opaque; }
    const std::vector<ShaderProperty>& properties() const { return desc_.properties; }
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    // Index of a keyword in this shader's variant list, or -1.
    int KeywordIndex(std::string_view keyword) const;
    // Small dense number for backend caches.
    int index() const { return index_; }

    explicit Shader(ShaderDesc desc, int index);

private:
    ShaderDesc desc_;
    int index_;
};

}  // namespace eng
