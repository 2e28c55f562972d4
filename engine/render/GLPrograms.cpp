/*
 * Turns GLSL source into linked programs on first request and caches them until the Programs
 * object is destroyed. Get joins keyword defines, shared headers and a shader's own source, then
 * records uniform locations and texture units; Internal builds from source passed to it and leaves
 * uniforms to be looked up on demand. Both rely on Build and Compile, which log an error and
 * return 0 on failure, and a GL context must be current throughout.
 */
#include "engine/render/GLPrograms.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace eng::gl {

// Compares pointers before text, so a repeated literal can skip strcmp. The list keeps the
// pointer, not a copy, so names must outlive the program. A missing uniform is cached as -1, which
// glUniform calls ignore.
GLint InternalProgram::Uniform(const char* name) {
    for (const auto& [n, loc] : uniforms)
        if (n == name || std::strcmp(n, name) == 0) return loc;
    const GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace_back(name, loc);
    return loc;
}

Programs::~Programs() {
    for (auto& [key, p] : programs_)
        if (p) glDeleteProgram(p->id);
    for (auto& [key, p] : internal_) glDeleteProgram(p->id);
}

GLuint Programs::Compile(GLenum type, const std::string& source, const std::string& name) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader " + name + " (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Programs::Build(const std::string& name, const std::string& defines, const char* vsHeader, const char* vs,
                       const char* fsHeader, const char* fs) {
    // GLSL wants #version ahead of other code, and the defines come next so that both header and
    // body can test them.
    const std::string version = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                      : "#version 330 core\n";
    const GLuint v = Compile(GL_VERTEX_SHADER, version + defines + vsHeader + vs, name);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, version + defines + fsHeader + fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader " + name + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Program* Programs::Get(const Shader& shader, uint32_t variant) {
    // Shader index in the high half, variant bits in the low: index 3 with variant 5 gives
    // 0x300000005.
    const uint64_t key = (static_cast<uint64_t>(shader.index()) << 32) | variant;
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();

    std::string defines;
    // Bit i switches on keyword i, so variant 5 defines keywords 0 and 2.
    const auto& keywords = shader.desc().keywords;
    for (size_t i = 0; i < keywords.size() && i < 32; ++i)
        if (variant & (1u << i)) defines += "#define " + keywords[i] + "\n";
    const GLuint id = Build(shader.name(), defines, ShaderLibrary::VertexHeader(), shader.desc().vertexSource.c_str(),
                            ShaderLibrary::FragmentHeader(), shader.desc().fragmentSource.c_str());
    if (!id) {
        // Remembering the failure stops a broken shader from being compiled again at every draw.
        programs_.emplace(key, nullptr);
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = id;
    auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
    p->model = loc("u_model");
    p->normalMatrix = loc("u_normalMatrix");
    p->viewProj = loc("u_viewProj");
    p->shadowMatrix = loc("u_shadowMatrix");
    p->shadowParams = loc("u_shadowParams");
    p->shadowBias = loc("u_shadowBias");
    p->cameraPos = loc("u_cameraPos");
    p->sunDir = loc("u_sunDir");
    p->sunColor = loc("u_sunColor");
    p->ambientSky = loc("u_ambientSky");
    p->ambientEquator = loc("u_ambientEquator");
    p->ambientGround = loc("u_ambientGround");
    p->fog = loc("u_fog");
    p->fogColor = loc("u_fogColor");
    p->shadowMap = loc("u_shadowMap");
    // glUniform1i writes to the program in use, so this one is bound first; it stays bound on
    // return.
    glUseProgram(id);
    int unit = 0;
    for (const ShaderProperty& prop : shader.properties()) {
        p->properties.push_back(loc(prop.name.c_str()));
        // Textures take units 0 to 6 in declaration order; later ones get -1, as unit 7 is kept
        // for the shadow map.
        if (prop.type == ShaderPropertyType::Texture && unit < kShadowUnit) {
            p->units.push_back(unit);
            glUniform1i(p->properties.back(), unit++);
        } else {
            p->units.push_back(-1);
        }
    }
    if (p->shadowMap >= 0) glUniform1i(p->shadowMap, kShadowUnit);
    Program* raw = p.get();
    programs_.emplace(key, std::move(p));
    return raw;
}

// The name alone is the key, so the sources matter only on the first call. A failed build is kept
// with id 0 and not retried.
InternalProgram& Programs::Internal(const char* name, const char* vertex, const char* fragment) {
    auto it = internal_.find(name);
    if (it != internal_.end()) return *it->second;
    auto p = std::make_unique<InternalProgram>();
    p->id = Build(name, "", "", vertex, "", fragment);
    InternalProgram& ref = *p;
    internal_.emplace(name, std::move(p));
    return ref;
}

}  // namespace eng::gl
