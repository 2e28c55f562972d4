#pragma once
// Internal to the GL backend: GPU copies of meshes, textures and render targets, keyed by the
// assets' resource ids. Include only from GL translation units.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {
class Mesh;
class Texture;
class RenderTexture;
}  // namespace eng

namespace eng::gl {

struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    GLsizeiptr vboBytes = 0, iboBytes = 0;
};

struct TextureObject {
    GLuint id = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    uint32_t generation = 0;
    int width = 0, height = 0;
};

// Owns every GL object the backend made for assets; frees those whose asset is gone.
class Resources {
public:
    Resources() = default;
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const MeshBuffers& MeshFor(const Mesh& mesh);
    // The GL texture for a picture or a render target's colour; fallback when there is none yet.
    GLuint TextureFor(const Texture& texture, GLuint fallback);
    const RenderTarget& TargetFor(const RenderTexture& rt);
    // A shared 1x1 white texture.
    GLuint white();
    void CollectGarbage();

private:
    void Upload(const Mesh& mesh, MeshBuffers& b);
    bool UploadChanged(const Mesh& mesh, MeshBuffers& b);
    std::unordered_map<uint64_t, MeshBuffers> meshes_;
    std::unordered_map<uint64_t, TextureObject> textures_;
    std::unordered_map<uint64_t, RenderTarget> targets_;
    std::vector<uint8_t> staging_;
    std::vector<uint64_t> released_;
    GLuint white_ = 0;
};

}  // namespace eng::gl
