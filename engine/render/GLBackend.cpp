/*
 * Draws the engine's frames with OpenGL: a shadow depth map, each camera's items, the sky and the
 * interface. Cameras sample the shadow map, so RenderShadowMap has to come between BeginFrame and
 * RenderCamera. With edge smoothing on, screen cameras draw into an off-screen picture that
 * FinishScene moves to the screen once, from whichever of DrawUI, EndFrame or ReadPixels of the
 * screen comes first. Impl remembers the GL state it last set to skip repeated calls, so code that
 * changes that state directly has to reset the cache afterwards.
 */
#include "engine/render/GLBackend.h"

#include "engine/render/GLPrograms.h"
#include "engine/render/GLResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

// A location of -1 means the linked program has no such uniform, so a pass can send its full set
// to any program.
void Uniform3(GLint loc, Vector3 v) {
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
void Uniform3(GLint loc, Color c) {
    if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b);
}

// Cofactors of the upper 3x3: the inverse transpose up to a scale, which the shader's normalize
// removes. Keeps normals right under non-uniform scale without a division. Stored column by
// column, as GL reads it.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    out[0] = e * i - f * h;  // (0, 0)
    out[1] = c * h - b * i;  // (1, 0)
    out[2] = b * f - c * e;  // (2, 0)
    out[3] = f * g - d * i;  // (0, 1)
    out[4] = a * i - c * g;  // (1, 1)
    out[5] = c * d - a * f;  // (2, 1)
    out[6] = d * h - e * g;  // (0, 2)
    out[7] = b * g - a * h;  // (1, 2)
    out[8] = a * e - b * d;  // (2, 2)
    // The cofactors equal the inverse transpose times the determinant, so a mirroring matrix would
    // turn normals inward without this. A scale of (2, 1, 1) gives the diagonal 1, 2, 2, which is
    // (0.5, 1, 1) doubled; a scale of (-1, 1, 1) gives 1, -1, -1, negated to -1, 1, 1.
    if (m.determinant() < 0.0f)
        for (int k = 0; k < 9; ++k) out[k] = -out[k];
}

const Texture& DefaultTexture(const std::string& which) {
    if (which == "black") return *Texture2D::black();
    if (which == "grey") return *Texture2D::grey();
    return *Texture2D::white();
}

}  // namespace

struct GLBackend::Impl {
    explicit Impl(bool gles) : gles(gles), programs(gles) {}
    bool gles;
    gl::Resources resources;
    gl::Programs programs;
    int screenW = 1, screenH = 1;

    GLuint shadowTex = 0, shadowFbo = 0;
    int shadowRes = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLsizeiptr uiVboBytes = 0, uiIboBytes = 0;
    gl::InternalProgram* sky = nullptr;
    gl::InternalProgram* shadow = nullptr;
    gl::InternalProgram* ui = nullptr;
    gl::InternalProgram* edges = nullptr;

    // Edge smoothing: the screen's cameras draw into this picture, which goes to the screen smoothed
    // before the interface is drawn over it.
    bool smoothing = false;
    bool sceneOpen = false;  // drawn into this frame and not yet on the screen
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    bool sceneRefused = false;

    // Goes up once per camera. A program whose own stamp differs has not had this camera's
    // uniforms yet; uniform values stay with a program, so one upload per camera is enough.
    uint64_t passStamp = 0;
    gl::Program* program = nullptr;
    const Material* material = nullptr;
    uint32_t materialVersion = 0;
    // The texture the current camera draws into; null for the screen and outside RenderCamera.
    const RenderTexture* target = nullptr;
    // Last values sent to GL, with -1 for unknown. They hold only while SetState is the one
    // changing them.
    int blend = -1, zWrite = -1, cull = -1;
    bool frontCW = true;
    float depthOffset = 0.0f;

    // Does nothing when the size is unchanged; a new size means a new texture attached to the same
    // framebuffer. It can leave framebuffer 0 bound, so callers bind their own target afterwards.
    void EnsureShadowMap(int res) {
        if (shadowTex && shadowRes == res) return;
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        shadowRes = res;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of comparing depths instead of the depth itself, and with
        // linear filtering GL can blend neighbouring results, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has depth only, so colour reads and writes are turned off; some drivers
        // count it as incomplete otherwise.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        // Start lit everywhere until a shadow pass draws.
        glClear(GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // A triangle that covers the whole viewport, shared by the sky and the smoothing pass.
    void BindScreenTriangle() {
        if (!skyVao) {
            // The corners (3, -1) and (-1, 3) lie outside the view and the slanted side passes
            // through (1, 1), so the -1 to 1 square is covered without a diagonal seam.
            const float tri[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
            glGenVertexArrays(1, &skyVao);
            glGenBuffers(1, &skyVbo);
            glBindVertexArray(skyVao);
            glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
            glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        }
        glBindVertexArray(skyVao);
    }

    void FreeScene() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneW = sceneH = 0;
    }

    // The off-screen picture at the screen's size; false (logged once) when the driver cannot make it.
    bool EnsureScene(int w, int h) {
        if (sceneFbo && sceneW == w && sceneH == h) return true;
        if (sceneRefused) return false;
        FreeScene();
        glGenTextures(1, &sceneColor);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Bilinear: the pass's taps between pixels average them in one fetch.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warning("Edges are not smoothed: the driver cannot draw the screen off screen first");
            FreeScene();
            // Remembered so that a driver that refuses is not asked again, and the warning not
            // logged again, every frame.
            sceneRefused = true;
            return false;
        }
        sceneW = w;
        sceneH = h;
        return true;
    }

    // Where cameras that draw to the screen draw.
    GLuint ScreenTarget() const { return sceneOpen ? sceneFbo : 0; }

    // Copies the picture to the screen through the smoothing pass (once a frame).
    void FinishScene() {
        if (!sceneOpen) return;
        // Closed before drawing, so a second call in the same frame returns at once and cameras
        // drawn later go straight to the screen.
        sceneOpen = false;
        if (!edges)
            edges = &programs.Internal("edges", ShaderLibrary::ScreenVertex(),
                                       ShaderLibrary::EdgeSmoothingFragment());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenW, screenH);
        // The pass must write every screen pixel whatever the last draw left on: scissor, depth
        // test, blending or culling could each drop or alter some.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        if (edges->id) {
            glUseProgram(edges->id);
            glUniform1i(edges->Uniform("u_scene"), 0);
            glUniform2f(edges->Uniform("u_texel"), 1.0f / static_cast<float>(sceneW),
                        1.0f / static_cast<float>(sceneH));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            BindScreenTriangle();
            glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            // No pass (logged when it failed to build): the picture as it is.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
            glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        // These calls went round SetState, so the cache is reset; the depth mask goes back on
        // because depth clears obey it.
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        ResetStateCache();
    }

    void SetState(const Shader& s) {
        const int b = static_cast<int>(s.blend());
        if (b != blend) {
            blend = b;
            if (s.blend() == BlendMode::Opaque) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                // Both modes weigh the source colour by its alpha. Additive keeps the target's
                // alpha; the other builds up coverage, so drawing alpha 0.5 over 0.5 leaves 0.75.
                if (s.blend() == BlendMode::Additive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        const int z = s.zWrite() ? 1 : 0;
        if (z != zWrite) {
            zWrite = z;
            glDepthMask(z ? GL_TRUE : GL_FALSE);
        }
        const int c = static_cast<int>(s.cull());
        if (c != cull) {
            cull = c;
            if (c == static_cast<int>(CullMode::Off)) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(c == static_cast<int>(CullMode::Back) ? GL_BACK : GL_FRONT);
            }
        }
        if (s.desc().depthOffset != depthOffset) {
            depthOffset = s.desc().depthOffset;
            if (depthOffset != 0.0f) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, depthOffset);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
    }

    // Call after changing blending, depth mask, culling, program or polygon offset directly. The
    // offset has no value for unknown, so it is switched off here to match the 0 in the cache.
    void ResetStateCache() {
        blend = zWrite = cull = -1;
        depthOffset = 0.0f;
        glDisable(GL_POLYGON_OFFSET_FILL);
        program = nullptr;
        material = nullptr;
    }

    void PassUniforms(gl::Program& p, const CameraPass& pass, const FrameLighting& l) {
        if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, pass.viewProjection.data());
        Uniform3(p.cameraPos, pass.position);
        Uniform3(p.sunDir, l.sunDirection);
        Uniform3(p.sunColor, l.hasSun ? l.sunColor : Color::black());
        Uniform3(p.ambientSky, l.ambientSky);
        Uniform3(p.ambientEquator, l.ambientEquator);
        Uniform3(p.ambientGround, l.ambientGround);
        if (p.fog >= 0) glUniform4f(p.fog, static_cast<float>(l.fogMode), l.fogDensity, l.fogStart, l.fogEnd);
        Uniform3(p.fogColor, l.fogColor);
        if (p.shadowMatrix >= 0) glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, l.shadowViewProjection.data());
        if (p.shadowBias >= 0) glUniform2f(p.shadowBias, l.depthBias, l.normalBias);
        // Items set this to 0 or 1, so -1 makes the first item of the pass send the shadow
        // parameters.
        p.receiving = -1.0f;
        p.passStamp = passStamp;
    }

    // Walks the shader's properties rather than the material's, so each one the program uses gets
    // a value: the material's own or the shader's default. The program must already be in use,
    // since glUniform calls act on the current one.
    void BindMaterial(gl::Program& p, const Shader& s, const Material& m) {
        const auto& props = s.properties();
        for (size_t i = 0; i < props.size(); ++i) {
            const ShaderProperty& prop = props[i];
            const GLint loc = p.properties[i];
            if (prop.type == ShaderPropertyType::Texture) {
                const int unit = p.units[i];
                if (unit < 0) continue;
                bool found = false;
                const Texture* t = m.FindTexture(prop.id, found);
                // A camera must not sample the texture it is drawing into.
                if (t && t == target) t = Texture2D::black().get();
                const Texture& tex = t ? *t : DefaultTexture(prop.defaultTexture);
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, resources.TextureFor(tex, resources.white()));
                continue;
            }
            if (loc < 0) continue;
            const Material::Value* v = m.FindValue(prop.id);
            const Vector4 value = v ? v->v : prop.defaultValue;
            if (prop.type == ShaderPropertyType::Float)
                glUniform1f(loc, value.x);
            else
                glUniform4f(loc, value.x, value.y, value.z, value.w);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void DrawSky(const CameraPass& pass, const FrameLighting& l) {
        if (!sky) sky = &programs.Internal("sky", ShaderLibrary::SkyVertex(), ShaderLibrary::SkyFragment());
        if (!sky->id) return;
        glUseProgram(sky->id);
        program = nullptr;
        const Matrix4x4 inv = pass.viewProjection.inverse();
        glUniformMatrix4fv(sky->Uniform("u_invViewProj"), 1, GL_FALSE, inv.data());
        Uniform3(sky->Uniform("u_cameraPos"), pass.position);
        Uniform3(sky->Uniform("u_skyTop"), l.skyTop);
        Uniform3(sky->Uniform("u_skyHorizon"), l.skyHorizon);
        Uniform3(sky->Uniform("u_skyGround"), l.skyGround);
        Uniform3(sky->Uniform("u_sunDir"), l.sunDirection);
        Uniform3(sky->Uniform("u_sunColor"), l.hasSun ? l.sunColor : Color::black());
        glEnable(GL_DEPTH_TEST);
        // The sky lies at the far plane, depth 1, the same value the clear left; a strict less
        // test would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        BindScreenTriangle();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The sky can come between two items, so the next one has to bind its program, material
        // and state afresh.
        blend = zWrite = cull = -1;
        depthOffset = 0.0f;
        program = nullptr;
        material = nullptr;
    }
};

GLBackend::GLBackend(bool gles) : impl_(std::make_unique<Impl>(gles)) {
    // Rows are packed tightly on upload and readback. GL's default alignment of 4 expects padding:
    // a one-byte texture 3 pixels wide would be read at 4 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GLBackend::~GLBackend() {
    // Frees only the GL names Impl made itself, and needs the GL context to be current. The
    // resources and programs members are destroyed after this body.
    Impl& m = *impl_;
    if (m.shadowTex) glDeleteTextures(1, &m.shadowTex);
    if (m.shadowFbo) glDeleteFramebuffers(1, &m.shadowFbo);
    if (m.skyVao) glDeleteVertexArrays(1, &m.skyVao);
    if (m.skyVbo) glDeleteBuffers(1, &m.skyVbo);
    if (m.uiVao) glDeleteVertexArrays(1, &m.uiVao);
    if (m.uiVbo) glDeleteBuffers(1, &m.uiVbo);
    if (m.uiIbo) glDeleteBuffers(1, &m.uiIbo);
    m.FreeScene();
}

void GLBackend::BeginFrame(int screenWidth, int screenHeight, bool smoothEdges) {
    Impl& m = *impl_;
    // A window of zero size still counts as 1 x 1, which keeps texture sizes and divisions valid.
    m.screenW = std::max(screenWidth, 1);
    m.screenH = std::max(screenHeight, 1);
    m.resources.CollectGarbage();
    // Makes a 1 x 1 map when no shadow pass has run yet, so cameras have a valid, fully lit depth
    // texture to sample; an existing map keeps its size.
    m.EnsureShadowMap(m.shadowRes ? m.shadowRes : 1);
    m.smoothing = smoothEdges && m.EnsureScene(m.screenW, m.screenH);
    if (!smoothEdges && m.sceneFbo) m.FreeScene();
    m.sceneOpen = m.smoothing;
    // Both Ensure calls can bind framebuffers of their own, so the frame's target is bound after
    // them.
    glBindFramebuffer(GL_FRAMEBUFFER, m.ScreenTarget());
    // Clears obey the scissor box and the write masks, so these are opened before the clear.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m.screenW, m.screenH);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.ResetStateCache();
}

void GLBackend::RenderShadowMap(const FrameLighting& l, std::span<const DrawItem> casters) {
    Impl& m = *impl_;
    if (!l.shadows) return;
    m.EnsureShadowMap(l.shadowResolution);
    if (!m.shadow) m.shadow = &m.programs.Internal("shadow", ShaderLibrary::ShadowVertex(), ShaderLibrary::ShadowFragment());
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, m.shadowRes, m.shadowRes);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Cleared even with no casters, or the shadows of earlier casters would remain.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (m.shadow->id && !casters.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the light, more on slanted surfaces, so that a lit
        // surface does not shade itself through rounding.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(m.shadow->id);
        glUniformMatrix4fv(m.shadow->Uniform("u_viewProj"), 1, GL_FALSE, l.shadowViewProjection.data());
        const GLint model = m.shadow->Uniform("u_model");
        int cull = -1;
        for (const DrawItem& d : casters) {
            // Closed meshes cast with their front faces only (half the triangles to fill); surfaces
            // drawn two-sided cast from both sides.
            const Shader* sh = d.material->shader();
            // 0 draws both sides, 1 culls the back faces of an ordinary model, and 2 does so for a
            // mirrored one, whose winding is reversed. A material without a shader, or whose
            // shader culls front faces or nothing, gets 0.
            const int want = !sh || sh->cull() != CullMode::Back ? 0 : (d.model.determinant() < 0.0f ? 2 : 1);
            if (want != cull) {
                cull = want;
                if (want) {
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_BACK);
                    glFrontFace(want == 1 ? GL_CW : GL_CCW);
                } else {
                    glDisable(GL_CULL_FACE);
                }
            }
            const gl::MeshBuffers& b = m.resources.MeshFor(*d.mesh);
            const Mesh::SubMesh& sm = d.mesh->subMesh(d.subMesh);
            glUniformMatrix4fv(model, 1, GL_FALSE, d.model.data());
            glBindVertexArray(b.vao);
            // start counts indices while GL wants a byte offset: with 4-byte indices, a start of 6
            // becomes 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(sm.start) * 4));
        }
        // RenderCamera sets no colour mask of its own; left off, the cameras' draws would change
        // no colour.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glFrontFace(GL_CW);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.ResetStateCache();
}

void GLBackend::RenderCamera(const CameraPass& pass, const FrameLighting& l, std::span<const DrawItem> items) {
    Impl& m = *impl_;
    m.target = pass.target;
    if (pass.target) {
        const gl::RenderTarget& t = m.resources.TargetFor(*pass.target);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m.ScreenTarget());
    }
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glScissor(pass.x, pass.y, pass.width, pass.height);
    // glClear ignores the viewport but obeys the scissor box, so this keeps a camera from wiping
    // what others drew outside its rectangle.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A skybox camera clears depth alone, as the sky paints the pixels left uncovered. With any
    // flag not named here nothing is cleared, and the earlier picture and its depths stay.
    GLbitfield clear = 0;
    if (pass.clear == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (pass.clear == CameraClearFlags::Skybox || pass.clear == CameraClearFlags::Depth) {
        clear = GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    m.ResetStateCache();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    m.frontCW = true;
    ++m.passStamp;
    glActiveTexture(GL_TEXTURE0 + gl::Programs::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glActiveTexture(GL_TEXTURE0);

    float normal[9];
    // The sky goes after the opaque draws, at the far plane, so only uncovered pixels shade it.
    bool skyDrawn = pass.clear != CameraClearFlags::Skybox;
    for (const DrawItem& d : items) {
        // Relies on items arriving sorted by queue, as they are drawn in the order given. With
        // queues 2000, 2000, 3000 the sky goes in before the third, so see-through items blend
        // over it.
        if (!skyDrawn && d.queue >= 2500) {
            m.DrawSky(pass, l);
            skyDrawn = true;
        }
        const Material& mat = *d.material;
        // A material without a shader, or one whose program cannot be had, is drawn with the error
        // shader; if that has no program either, the item is skipped.
        const Shader* shader = mat.shader() ? mat.shader() : Shader::Error();
        gl::Program* p = m.programs.Get(*shader, mat.shader() ? mat.variantMask() : 0);
        if (!p) {
            shader = Shader::Error();
            p = m.programs.Get(*shader, 0);
            if (!p) continue;
        }
        if (p != m.program) {
            glUseProgram(p->id);
            m.program = p;
            // Uniform values belong to a program, so even the same material has to be bound again
            // for a new one.
            m.material = nullptr;
        }
        if (p->passStamp != m.passStamp) m.PassUniforms(*p, pass, l);
        if (m.material != &mat || m.materialVersion != mat.version()) {
            m.BindMaterial(*p, *shader, mat);
            m.material = &mat;
            m.materialVersion = mat.version();
        }
        m.SetState(*shader);
        // A mirrored view or a mirroring (negative-scale) model turns the winding round.
        const bool cw = pass.invertCulling == (d.model.determinant() < 0.0f);
        // Clockwise is the front for an ordinary model in an ordinary view. Either mirroring alone
        // gives counter-clockwise, and both together cancel out: true == true is clockwise again.
        if (cw != m.frontCW) {
            m.frontCW = cw;
            glFrontFace(cw ? GL_CW : GL_CCW);
        }
        const float receiving = l.shadows && d.receiveShadows ? 1.0f : 0.0f;
        // Sent only when it differs from the last item drawn with this program. The third value is
        // the width of one shadow texel, 1/2048 for a map 2048 wide.
        if (p->receiving != receiving && p->shadowParams >= 0) {
            glUniform4f(p->shadowParams, receiving, l.shadowStrength, 1.0f / static_cast<float>(std::max(m.shadowRes, 1)),
                        l.softShadows ? 1.0f : 0.0f);
            p->receiving = receiving;
        }
        if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, d.model.data());
        if (p->normalMatrix >= 0) {
            NormalMatrix(d.model, normal);
            glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, normal);
        }
        const gl::MeshBuffers& b = m.resources.MeshFor(*d.mesh);
        const Mesh::SubMesh& sm = d.mesh->subMesh(d.subMesh);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(sm.start) * 4));
    }
    // Reached with the sky still to draw when no item had a queue of 2500 or more, an empty list
    // included.
    if (!skyDrawn) m.DrawSky(pass, l);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.target = nullptr;
    m.ResetStateCache();
}

void GLBackend::DrawUI(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                       std::span<const UIBatch> batches, const Texture* glyphAtlas) {
    Impl& m = *impl_;
    // Comes before the early return below, so the scene reaches the screen even when the interface
    // cannot be drawn, and before the interface, so that its text is not smoothed.
    m.FinishScene();
    if (!m.ui) m.ui = &m.programs.Internal("ui", ShaderLibrary::UIVertex(), ShaderLibrary::UIFragment());
    if (!m.ui->id) return;
    // The vertex array remembers the attribute layout, so this runs once. Colours are normalised
    // bytes: 255 reaches the shader as 1.0.
    if (!m.uiVao) {
        glGenVertexArrays(1, &m.uiVao);
        glGenBuffers(1, &m.uiVbo);
        glGenBuffers(1, &m.uiIbo);
        glBindVertexArray(m.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.uiIbo);
        constexpr GLsizei stride = sizeof(UIVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, mode)));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.screenW, m.screenH);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.ui->id);
    glUniform2f(m.ui->Uniform("u_screenSize"), static_cast<float>(m.screenW), static_cast<float>(m.screenH));
    glUniform1i(m.ui->Uniform("u_sprite"), 0);
    glUniform1i(m.ui->Uniform("u_font"), 1);

    // The index buffer binding belongs to the vertex array, so that has to be bound before the
    // index uploads below.
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    const auto vb = static_cast<GLsizeiptr>(vertices.size_bytes());
    // Grows to twice the need, at least 64 KiB, and never shrinks: 10,000 bytes give 65,536, and a
    // later 70,000 give 140,000. Respecifying the buffer with null lets the driver hand out fresh
    // memory instead of waiting for draws that still use the old.
    if (vb > m.uiVboBytes) m.uiVboBytes = std::max<GLsizeiptr>(vb * 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, m.uiVboBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vb, vertices.data());
    const auto ib = static_cast<GLsizeiptr>(indices.size_bytes());
    if (ib > m.uiIboBytes) m.uiIboBytes = std::max<GLsizeiptr>(ib * 2, 32 * 1024);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.uiIboBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, indices.data());

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphAtlas ? m.resources.TextureFor(*glyphAtlas, m.resources.white()) : m.resources.white());
    glActiveTexture(GL_TEXTURE0);
    const Texture* boundSprite = nullptr;
    // A null sprite equals the starting value of boundSprite, so without this flag a first batch
    // with no sprite would keep whatever texture unit 0 held.
    bool first = true;
    for (const UIBatch& batch : batches) {
        if (batch.indexCount == 0) continue;
        if (first || batch.sprite != boundSprite) {
            glBindTexture(GL_TEXTURE_2D, batch.sprite ? m.resources.TextureFor(*batch.sprite, m.resources.white())
                                                      : m.resources.white());
            boundSprite = batch.sprite;
            first = false;
        }
        if (batch.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outward so that partly covered pixels are kept: 10.4 to 20.2 becomes 10 to
            // 21. An inside-out rectangle gives size 0, as a negative size is a GL error.
            const int x0 = static_cast<int>(std::floor(batch.clipRect.x));
            const int y0 = static_cast<int>(std::floor(batch.clipRect.y));
            const int x1 = static_cast<int>(std::ceil(batch.clipRect.xMax()));
            const int y1 = static_cast<int>(std::ceil(batch.clipRect.yMax()));
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.indexStart) * 4));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    m.ResetStateCache();
}

void GLBackend::EndFrame() {
    // Brings the scene to the screen on frames with no interface; otherwise DrawUI has already
    // done it and this does nothing.
    impl_->FinishScene();
    glBindVertexArray(0);
}

void GLBackend::Finish() { glFinish(); }

bool GLBackend::ReadPixels(Bitmap& out, const RenderTexture* source) {
    Impl& m = *impl_;
    int w = m.screenW, h = m.screenH;
    if (source) {
        const gl::RenderTarget& t = m.resources.TargetFor(*source);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        w = t.width;
        h = t.height;
    } else {
        // The picture has to be in the back buffer before it is read. Cameras drawn to the screen
        // later in this frame then go there unsmoothed.
        m.FinishScene();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    out.Resize(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The screen has no transparency; a half-written alpha channel would make the PNG see-through.
    if (!source)
        for (int i = 0; i < w * h; ++i) out.data()[i].a = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
