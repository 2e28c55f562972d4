/*
 * Mirrors meshes, textures and render textures as GL objects, made on first use and keyed by
 * resource id. MeshFor, TextureFor and TargetFor compare a stored version or generation with the
 * resource's own and send data only when they differ, trying a partial update before a full one
 * where possible. CollectGarbage drops the objects of released resources, and the destructor frees
 * the rest. These calls change GL bindings as they go, so callers should bind what they need after
 * asking for it.
 */
#include "engine/render/GLResources.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace eng::gl {
namespace {

// Interleaved vertex: position, normal, uv, colour (36 bytes).
constexpr GLsizei kStride = 36;

// Vertices begin..end of a mesh into the buffer layout: position, normal, uv, colour; missing
// attributes take an up normal, zero uv and white.
void Interleave(const Mesh& mesh, size_t begin, size_t end, uint8_t* out) {
    // Each attribute is tested per vertex, so an array shorter than the positions is used as far
    // as it goes and the default fills the rest. The byte offsets must match the attribute
    // pointers set in MeshFor.
    const auto& v = mesh.vertices();
    const auto& nr = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    const Vector3 up = Vector3::up();
    const Vector2 zero2;
    const Color32 white(255, 255, 255, 255);
    for (size_t i = begin; i < end; ++i, out += kStride) {
        std::memcpy(out, &v[i], 12);
        std::memcpy(out + 12, i < nr.size() ? &nr[i] : &up, 12);
        std::memcpy(out + 24, i < uv.size() ? &uv[i] : &zero2, 8);
        std::memcpy(out + 32, i < c.size() ? &c[i] : &white, 4);
    }
}

void FreeMesh(MeshBuffers& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
}

void FreeTarget(RenderTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
}

// A mipmap filter on a texture without mipmaps would leave it incomplete and unreadable in
// shaders, so those filters are chosen only when mipmaps exist.
GLint MinFilter(const Texture2D& t) {
    if (t.filterMode == FilterMode::Point) return t.mipmaps() ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!t.mipmaps()) return GL_LINEAR;
    return t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

}  // namespace

Resources::~Resources() {
    for (auto& [id, b] : meshes_) FreeMesh(b);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets_) FreeTarget(t);
    if (white_) glDeleteTextures(1, &white_);
}

void Resources::CollectGarbage() {
    // An id does not tell which kind of resource it belonged to, so each map is tried. Ids that
    // never reached the GPU are found in none and skipped.
    GpuResource::TakeReleased(released_);
    for (uint64_t id : released_) {
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            FreeMesh(it->second);
            meshes_.erase(it);
        }
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.id);
            textures_.erase(it);
        }
        if (auto it = targets_.find(id); it != targets_.end()) {
            FreeTarget(it->second);
            targets_.erase(it);
        }
    }
}

const MeshBuffers& Resources::MeshFor(const Mesh& mesh) {
    // A first request inserts an empty entry, which the zero VAO name below reveals. The VAO is
    // bound only if something is created or uploaded, so callers must bind it themselves.
    MeshBuffers& b = meshes_[mesh.resourceId()];
    if (b.vao == 0) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        // The VAO records this index buffer binding, while the vertex buffer is captured by each
        // glVertexAttribPointer call; both must therefore be bound before the pointers are set.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        // Normalised, so a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<void*>(32));
    }
    if (b.version != mesh.version()) Upload(mesh, b);
    return b;
}

void Resources::Upload(const Mesh& mesh, MeshBuffers& b) {
    if (UploadChanged(mesh, b)) return;
    const size_t n = static_cast<size_t>(mesh.vertexCount());
    staging_.resize(n * kStride);
    Interleave(mesh, 0, n, staging_.data());
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Binding the VAO also brings in the mesh's own index buffer, which the
    // GL_ELEMENT_ARRAY_BUFFER calls below write to.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    const auto vboBytes = static_cast<GLsizeiptr>(staging_.size());
    // For dynamic meshes vboBytes acts as a capacity. Shrinking from 100 vertices to 50 writes
    // 1800 bytes into the existing 3600; growing to 200 reallocates to 7200. The index buffer
    // follows the same rule.
    if (mesh.isDynamic() && vboBytes <= b.vboBytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vboBytes, staging_.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, vboBytes, staging_.data(), usage);
        b.vboBytes = vboBytes;
    }
    const auto& idx = mesh.indexData();
    const auto iboBytes = static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t));
    if (mesh.isDynamic() && iboBytes <= b.iboBytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, iboBytes, idx.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, iboBytes, idx.data(), usage);
        b.iboBytes = iboBytes;
    }
    b.version = mesh.version();
    mesh.MarkUploaded();
}

// A mesh rewritten in place since the last upload sends only the spans that changed.
bool Resources::UploadChanged(const Mesh& mesh, MeshBuffers& b) {
    // Version 0 stands for buffers that have not been filled yet, so there is nothing to patch.
    if (!mesh.isDynamic() || b.version == 0) return false;
    const Mesh::ChangedRange r = mesh.ChangedSince(b.version);
    const auto vboBytes = static_cast<GLsizeiptr>(static_cast<size_t>(mesh.vertexCount()) * kStride);
    const auto iboBytes = static_cast<GLsizeiptr>(mesh.indexData().size() * sizeof(uint32_t));
    // Sizes must match exactly, not just fit: a mesh that changed its vertex or index count goes
    // through the full upload instead.
    if (!r.valid || vboBytes != b.vboBytes || iboBytes != b.iboBytes) return false;
    glBindVertexArray(b.vao);
    // Ranges are half-open and an empty one is skipped. Vertices 10 to 20 become 360 bytes written
    // at offset 360.
    if (r.vertexEnd > r.vertexBegin) {
        const size_t count = r.vertexEnd - r.vertexBegin;
        staging_.resize(count * kStride);
        Interleave(mesh, r.vertexBegin, r.vertexEnd, staging_.data());
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.vertexBegin * kStride),
                        static_cast<GLsizeiptr>(staging_.size()), staging_.data());
    }
    if (r.indexEnd > r.indexBegin) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(r.indexBegin * sizeof(uint32_t)),
                        static_cast<GLsizeiptr>((r.indexEnd - r.indexBegin) * sizeof(uint32_t)),
                        mesh.indexData().data() + r.indexBegin);
    }
    b.version = mesh.version();
    mesh.MarkUploaded();
    return true;
}

GLuint Resources::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // GL's default minifying filter expects mipmaps, which this single-level texture lacks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// The fallback is consulted only for render textures. A Texture2D that is out of date is uploaded
// here, which rebinds GL_TEXTURE_2D on the active unit.
GLuint Resources::TextureFor(const Texture& texture, GLuint fallback) {
    if (texture.isRenderTexture()) {
        const RenderTarget& t = TargetFor(static_cast<const RenderTexture&>(texture));
        return t.color ? t.color : fallback;
    }
    const auto& t = static_cast<const Texture2D&>(texture);
    TextureObject& obj = textures_[t.resourceId()];
    if (obj.id && obj.version == t.version()) return obj.id;
    const bool r8 = t.format() == TextureFormat::R8;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    // Rows are tightly packed. With GL's default alignment of 4, an R8 row 5 pixels wide would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!obj.id) {
        glGenTextures(1, &obj.id);
        obj.version = 0;
    }
    glBindTexture(GL_TEXTURE_2D, obj.id);
    // The applied rows are trusted only when the GL copy is exactly one version behind: 4 to 5 may
    // be partial, 4 to 6 sends the whole image. The size must also be unchanged, since
    // glTexSubImage2D cannot resize.
    const bool partial = obj.version != 0 && obj.version + 1 == t.version() && obj.width == t.width() &&
                         obj.height == t.height();
    if (partial) {
        // Rows y0 up to but not including y1. For a 64-wide RGBA image, rows 2 to 5 send three
        // rows starting at byte 512.
        const int y0 = t.appliedRowBegin(), y1 = t.appliedRowEnd();
        if (y1 > y0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, t.width(), y1 - y0, format, GL_UNSIGNED_BYTE,
                            t.data() + static_cast<size_t>(y0) * t.width() * t.bytesPerPixel());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE,
                     t.data());
    }
    // Smaller levels are derived from level 0, so they are rebuilt after a partial update too.
    if (t.mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(t));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    obj.version = t.version();
    obj.width = t.width();
    obj.height = t.height();
    return obj.id;
}

// A generation that differs from the stored one discards the old objects and builds new ones, so
// earlier contents are lost.
const RenderTarget& Resources::TargetFor(const RenderTexture& rt) {
    RenderTarget& t = targets_[rt.resourceId()];
    if (t.fbo && t.generation == rt.generation()) return t;
    if (t.fbo) FreeTarget(t);
    // Made lazily, perhaps in the middle of drawing into another target: keep that one bound.
    GLint previousFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    // Clears the freed names, so a target rebuilt without depth does not keep a stale renderbuffer
    // name to be deleted later.
    t = RenderTarget{};
    t.width = rt.width();
    t.height = rt.height();
    t.generation = rt.generation();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null data reserves storage only; the pixels are undefined until something clears or draws
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = rt.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // With a depth of 0 no renderbuffer is attached and t.depth stays 0. Up to 16 bits gives a
    // 16-bit buffer; anything higher, such as 24 or 32, gives 24.
    if (rt.depth() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, rt.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width,
                              t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // An incomplete target is reported but still cached and returned, so it is not rebuilt until
    // its generation changes.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::WarningOnce("rt:" + rt.name(), "Render texture " + rt.name() + " could not be made complete");
    // Only the framebuffer binding is put back; the new colour texture stays bound on the active
    // unit.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    return t;
}

}  // namespace eng::gl
