#pragma once
// Internal to the GL backend: compiled shader variants and their uniform locations.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
class Shader;
class Material;
}  // namespace eng

namespace eng::gl {

// One linked variant of a surface shader.
struct Program {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProj = -1, shadowMatrix = -1, shadowParams = -1, shadowBias = -1;
    GLint cameraPos = -1, sunDir = -1, sunColor = -1, ambientSky = -1, ambientEquator = -1, ambientGround = -1;
    GLint fog = -1, fogColor = -1, shadowMap = -1;
    std::vector<GLint> properties;  // per shader property, in declaration order
    std::vector<int> units;         // texture unit per property (-1 for values)
    // What is bound now, so a run of draws with one material sets its values once.
    uint64_t passStamp = 0;
    const Material* material = nullptr;
    uint32_t materialVersion = 0;
    float receiving = -1.0f;
};

// Small internal programs (sky, shadow casters, interface).
struct InternalProgram {
    GLuint id = 0;
    std::vector<std::pair<const char*, GLint>> uniforms;  // looked up once, then found by name
    GLint Uniform(const char* name);
};

class Programs {
public:
    explicit Programs(bool gles) : gles_(gles) {}
    ~Programs();
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;

    // The program for a shader variant, or null when it does not compile (logged once).
    Program* Get(const Shader& shader, uint32_t variant);
    InternalProgram& Internal(const char* name, const char* vertex, const char* fragment);
    static constexpr int kShadowUnit = 7;

private:
    GLuint Build(const std::string& name, const std::string& defines, const char* vsHeader, const char* vs,
                 const char* fsHeader, const char* fs);
    GLuint Compile(GLenum type, const std::string& source, const std::string& name);
    bool gles_;
    std::unordered_map<uint64_t, std::unique_ptr<Program>> programs_;
    std::unordered_map<std::string, std::unique_ptr<InternalProgram>> internal_;
};

}  // namespace eng::gl
