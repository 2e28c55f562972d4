/*
 * Describes the built-in shaders as data and supplies the GLSL text the backend compiles. Material
 * shaders pair a lit or unlit vertex body with a fragment body, and rely on the two shared headers
 * for attributes, uniforms and the lighting, shadow and fog functions. The sky, shadow, UI and
 * full-screen programs declare their own inputs instead. Names passed from a vertex body to a
 * fragment body must match in spelling and type, or the program will not link.
 */
#include "engine/render/ShaderLibrary.h"

#include <utility>

namespace eng {
namespace {

// The id stays -1 in all these helpers until the shader is registered, when it is filled in from
// the name.
ShaderProperty Col(const char* name, Vector4 def) { return {name, ShaderPropertyType::Color, def, "white", -1}; }
ShaderProperty Flt(const char* name, float def) {
    return {name, ShaderPropertyType::Float, Vector4(def, 0, 0, 0), "white", -1};
}
ShaderProperty Vec(const char* name, Vector4 def) { return {name, ShaderPropertyType::Vector, def, "white", -1}; }
ShaderProperty Tex(const char* name, const char* def = "white") {
    return {name, ShaderPropertyType::Texture, Vector4(), def, -1};
}
const Vector4 kWhite(1, 1, 1, 1);
const Vector4 kBlack(0, 0, 0, 1);
// Scale in xy, offset in zw, so this default leaves texture coordinates unchanged; (2, 2, 0.25, 0)
// would turn u = 0.5 into 1.25.
const Vector4 kTiling(1, 1, 0, 0);

// What the lit vertex shaders hand every lit fragment shader.
#define LIT_INPUTS \
    "\nin vec3 v_worldPos;\n" \
    "in vec3 v_normal;\n" \
    "in vec2 v_uv;\n" \
    "in vec4 v_color;\n" \
    "in vec4 v_shadowPos;\n"

// Lit surfaces: albedo * (hemisphere ambient + sun * shadow) + emission, then distance fog. With
// SCREEN_POSITION the vertex also hands on its clip position, for look-ups of where a pixel is on screen.
const char* kLitVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
#ifdef SCREEN_POSITION
out vec4 v_screen;
#endif
uniform vec4 _MainTex_ST;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    v_shadowPos = ShadowPosition(world.xyz, v_normal);
    gl_Position = u_viewProj * world;
#ifdef SCREEN_POSITION
    v_screen = gl_Position;
#endif
}
)";

// With the detail keyword on, a detail texel of 0.5 leaves the albedo unchanged and 1.0 doubles
// it. Emission is added after the lighting, so shadow does not dim it, but before the fog, so a
// glow still fades with distance.
const char* kStandardFragment = LIT_INPUTS R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _DetailAlbedoMap;
uniform vec4 _EmissionColor;
out vec4 o_color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
#ifdef _DETAIL_MULX2
    albedo.rgb *= texture(_DetailAlbedoMap, v_uv).rgb * 2.0;
#endif
    vec3 lit = Lighting(albedo.rgb, normalize(v_normal), v_shadowPos) + _EmissionColor.rgb;
    o_color = vec4(ApplyFog(lit, v_worldPos), albedo.a);
}
)";

// Fog changes the colour only; alpha passes through, so a distant surface covers what is behind it
// as much as a near one.
const char* kTransparentFragment = LIT_INPUTS R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 lit = Lighting(albedo.rgb, normalize(v_normal), v_shadowPos);
    o_color = vec4(ApplyFog(lit, v_worldPos), albedo.a);
}
)";

// Skid marks: lit like the ground, with the strength of each mark in the vertex alpha.
const char* kSkidFragment = LIT_INPUTS R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv);
    vec3 lit = Lighting(albedo.rgb * v_color.rgb, normalize(v_normal), v_shadowPos);
    o_color = vec4(ApplyFog(lit, v_worldPos), albedo.a * v_color.a);
}
)";

// A planar mirror: the reflection camera's picture, looked up where this pixel is on screen.
const char* kMirrorFragment = LIT_INPUTS R"(
in vec4 v_screen;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _ReflectionTex;
uniform float _ReflectionStrength;
out vec4 o_color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 lit = Lighting(albedo.rgb, normalize(v_normal), v_shadowPos);
    vec2 screenUv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    vec3 reflection = texture(_ReflectionTex, screenUv).rgb;
    lit = mix(lit, reflection, clamp(_ReflectionStrength, 0.0, 1.0));
    o_color = vec4(ApplyFog(lit, v_worldPos), albedo.a);
}
)";

// Works without normals or a shadow position, so fragment bodies paired with it cannot call
// Lighting; v_worldPos is handed on for the fog.
const char* kUnlitVertex = R"(
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
uniform vec4 _MainTex_ST;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

const char* kUnlitColorFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
out vec4 o_color;
void main() { o_color = vec4(ApplyFog(_Color.rgb, v_worldPos), _Color.a); }
)";

// The vertex colour has no effect here: the tint comes from _Color alone.
const char* kUnlitTextureFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color;
    o_color = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
}
)";

// Particles: texture * vertex colour * tint (x2, so the default grey tint is neutral). No fog:
// additive glows would turn grey in it.
const char* kParticleFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = 2.0 * v_color * _TintColor * texture(_MainTex, v_uv); }
)";

// 3-D text: coverage from the glyph atlas's red channel.
const char* kTextFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    float coverage = texture(_MainTex, v_uv).r;
    vec4 c = _Color * v_color;
    o_color = vec4(ApplyFog(c.rgb, v_worldPos), c.a * coverage);
}
)";

// Reads no material values and skips the fog, so the magenta shows at full strength at any
// distance.
const char* kErrorFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

#undef LIT_INPUTS

// Sets only names, sources and properties; the rest keeps the ShaderDesc defaults, which are
// opaque, depth-writing, back-culled and shadow-casting in queue 2000. The vertex source is a
// string so a caller can put a #define in front of it.
ShaderDesc Make(const char* name, std::string vs, const char* fs, std::vector<ShaderProperty> props) {
    ShaderDesc d;
    d.name = name;
    d.vertexSource = std::move(vs);
    d.fragmentSource = fs;
    d.properties = std::move(props);
    return d;
}

// Turns a description into a blended one. Depth writes go off so that a see-through surface does
// not hide others drawn after it. It overwrites the queue, so a shader wanting another one must
// set it after this call.
ShaderDesc Transparent(ShaderDesc d, BlendMode blend = BlendMode::AlphaBlend) {
    d.blend = blend;
    d.zWrite = false;
    d.renderQueue = 3000;
    d.castsShadows = false;
    return d;
}

}  // namespace

// The order of this list becomes the shaders' index numbers when the registry adds them.
std::vector<ShaderDesc> ShaderLibrary::BuiltIn() {
    std::vector<ShaderDesc> out;
    ShaderDesc standard = Make("Standard", kLitVertex, kStandardFragment,
                               {Col("_Color", kWhite), Tex("_MainTex"), Vec("_MainTex_ST", kTiling),
                                Tex("_DetailAlbedoMap", "grey"), Col("_EmissionColor", kBlack), Flt("_Glossiness", 0.5f)});
    standard.keywords = {"_DETAIL_MULX2"};
    out.push_back(standard);

    out.push_back(Transparent(Make("Transparent/Diffuse", kLitVertex, kTransparentFragment,
                                   {Col("_Color", kWhite), Tex("_MainTex"), Vec("_MainTex_ST", kTiling)})));
    out.push_back(Make("Unlit/Color", kUnlitVertex, kUnlitColorFragment, {Col("_Color", kWhite)}));
    out.push_back(Make("Unlit/Texture", kUnlitVertex, kUnlitTextureFragment,
                       {Col("_Color", kWhite), Tex("_MainTex"), Vec("_MainTex_ST", kTiling)}));

    // The two particle shaders differ only in how they blend with what is already drawn.
    for (auto [name, blend] : {std::pair{"Particles/Additive", BlendMode::Additive},
                               std::pair{"Particles/Alpha Blended", BlendMode::AlphaBlend}}) {
        ShaderDesc p = Transparent(Make(name, kUnlitVertex, kParticleFragment,
                                        {Col("_TintColor", Vector4(0.5f, 0.5f, 0.5f, 0.5f)), Tex("_MainTex"),
                                         Vec("_MainTex_ST", kTiling)}),
                                   blend);
        // Particle quads may turn either side to the camera, so neither is culled.
        p.cull = CullMode::Off;
        out.push_back(p);
    }

    ShaderDesc skid = Transparent(Make("SkidMarks", kLitVertex, kSkidFragment,
                                       {Col("_Color", Vector4(0.12f, 0.09f, 0.07f, 1.0f)), Tex("_MainTex"),
                                        Vec("_MainTex_ST", kTiling)}));
    // Between the opaque 2000 and the 3000 given by Transparent, to keep marks on the ground apart
    // from other blended surfaces.
    skid.renderQueue = 2900;
    // Marks lie almost in the plane of the ground; without the offset the two would fight in the
    // depth test.
    skid.depthOffset = -2.0f;
    out.push_back(skid);

    // The #define must come before the body, since it switches on both the declaration and the
    // writing of v_screen, which the mirror's fragment body takes as an input.
    out.push_back(Make("FX/MirrorReflection", std::string("#define SCREEN_POSITION\n") + kLitVertex,
                       kMirrorFragment,
                       {Col("_Color", kWhite), Tex("_MainTex"), Vec("_MainTex_ST", kTiling),
                        Tex("_ReflectionTex", "black"), Flt("_ReflectionStrength", 0.5f)}));

    ShaderDesc text = Transparent(Make("GUI/Text Shader", kUnlitVertex, kTextFragment,
                                       {Col("_Color", kWhite), Tex("_MainTex"), Vec("_MainTex_ST", kTiling)}));
    // Glyph quads are flat, so culling would make text vanish from behind.
    text.cull = CullMode::Off;
    out.push_back(text);

    // The widget set draws through its own screen-space pass; the name exists so materials and
    // look-ups of it resolve.
    ShaderDesc ui = Transparent(Make("UI/Default", kUnlitVertex, kUnlitTextureFragment,
                                     {Col("_Color", kWhite), Tex("_MainTex"), Vec("_MainTex_ST", kTiling)}));
    ui.cull = CullMode::Off;
    out.push_back(ui);

    // The registry looks this name up to fill Shader::Error(), so the entry must stay under it.
    ShaderDesc error = Make("Hidden/Error", kUnlitVertex, kErrorFragment, {});
    out.push_back(error);
    return out;
}

// The attribute locations are the contract with the mesh vertex layout. Uniforms that also appear
// in the fragment header must keep the same type in both, or linking fails.
const char* ShaderLibrary::VertexHeader() {
    // ShadowPosition moves the point along its normal before projecting it, which keeps a surface
    // from shadowing itself: with an offset of 0.05 a floor point is looked up 5 cm above the
    // floor.
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadowParams;   // enabled, strength, texel size, soft
uniform vec2 u_shadowBias;     // depth bias, normal offset (metres)
vec4 ShadowPosition(vec3 world, vec3 normal) {
    return u_shadowMatrix * vec4(world + normal * u_shadowBias.y, 1.0);
}
)";
}

// ShadowFactor maps the projected position from -1..1 to 0..1 and treats points outside the map as
// lit. The soft branch averages four taps 1.5 texels away on the diagonals: if three are lit s is
// 0.75, and a strength of 0.8 gives mix(1, 0.75, 0.8) = 0.8. Lighting skips the look-up on faces
// turned from the sun, where the sun term is zero anyway.
const char* ShaderLibrary::FragmentHeader() {
    // ApplyFog computes f, the share of the surface colour that is kept. Linear fog from 10 to 110
    // gives (110 - 60) / 100 = 0.5 at distance 60, and the 0.001 floor avoids dividing by zero
    // when start equals end. The mode arrives as a float, so it is compared at the halves between
    // modes. Ambient and Lighting expect a unit normal, which is why callers normalize the
    // interpolated one.
    return R"(
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;          // towards the sun
uniform vec3 u_sunColor;        // colour * intensity; black when there is no sun
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform vec4 u_fog;             // mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec3 u_fogColor;
uniform highp sampler2DShadow u_shadowMap;
uniform vec4 u_shadowParams;
uniform vec2 u_shadowBias;

float ShadowFactor(vec4 sp) {
    if (u_shadowParams.x < 0.5) return 1.0;
    vec3 p = sp.xyz / sp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= u_shadowBias.x;
    float s;
    if (u_shadowParams.w > 0.5) {
        float t = u_shadowParams.z * 1.5;
        s = texture(u_shadowMap, p + vec3(-t, -t, 0.0));
        s += texture(u_shadowMap, p + vec3(t, -t, 0.0));
        s += texture(u_shadowMap, p + vec3(-t, t, 0.0));
        s += texture(u_shadowMap, p + vec3(t, t, 0.0));
        s *= 0.25;
    } else {
        s = texture(u_shadowMap, p);
    }
    return mix(1.0, s, u_shadowParams.y);
}

vec3 Ambient(vec3 n) {
    return n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y) : mix(u_ambientEquator, u_ambientGround, -n.y);
}

vec3 Lighting(vec3 albedo, vec3 n, vec4 shadowPos) {
    float ndl = max(dot(n, u_sunDir), 0.0);
    float shadow = ndl > 0.0 ? ShadowFactor(shadowPos) : 1.0;
    return albedo * (Ambient(n) + u_sunColor * (ndl * shadow));
}

vec3 ApplyFog(vec3 c, vec3 worldPos) {
    if (u_fog.x < 0.5) return c;
    float d = distance(worldPos, u_cameraPos);
    float f;
    if (u_fog.x < 1.5) f = clamp((u_fog.w - d) / max(u_fog.w - u_fog.z, 0.001), 0.0, 1.0);
    else if (u_fog.x < 2.5) f = exp(-u_fog.y * d);
    else f = exp(-(u_fog.y * d) * (u_fog.y * d));
    return mix(u_fogColor, c, f);
}
)";
}

// Unprojects each corner to a world point on the far plane and subtracts the camera position to
// get a view ray. The ray is left unnormalized because only then does interpolation give the right
// direction at every pixel.
const char* ShaderLibrary::SkyVertex() {
    return R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_dir;
void main() {
    vec4 far = u_invViewProj * vec4(a_position.xy, 1.0, 1.0);
    v_dir = far.xyz / far.w - u_cameraPos;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);  // on the far plane, behind everything drawn
}
)";
}

// The power of 0.4 brings in the top colour quickly: at up = 0.1 it is already about 40 percent.
// Below the horizon the ground colour is complete at up = -0.25. The sun is a tight bright disc
// plus a wide faint halo, and clamping the dot product at zero keeps pow away from negative bases.
const char* ShaderLibrary::SkyFragment() {
    return R"(
in vec3 v_dir;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_dir);
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(u_skyHorizon, u_skyTop, pow(up, 0.4)) : mix(u_skyHorizon, u_skyGround, min(-up * 4.0, 1.0));
    float sun = max(dot(d, u_sunDir), 0.0);
    c += u_sunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.12);
    o_color = vec4(c, 1.0);
}
)";
}

// Only depth matters in this pass, so position is the sole attribute; it keeps location 0, as in
// VertexHeader.
const char* ShaderLibrary::ShadowVertex() {
    return R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0)); }
)";
}

// Depth comes from the vertex position; the constant colour carries no information.
const char* ShaderLibrary::ShadowFragment() {
    return R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";
}

// Takes positions in the units of u_screenSize with the origin at the lower left: on a 1280 wide
// screen x = 0 maps to -1, 640 to 0 and 1280 to 1.
const char* ShaderLibrary::UIVertex() {
    return R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Sprites and text can share a draw, as the mode picks the texture per vertex; all corners of a
// triangle must carry the same mode. Text takes white with the font's red channel as alpha, so
// coverage 0.5 under a vertex alpha of 0.8 gives 0.4.
const char* ShaderLibrary::UIFragment() {
    return R"(
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_sprite;
uniform sampler2D u_font;
out vec4 o_color;
void main() {
    vec4 c = v_mode < 0.5 ? texture(u_sprite, v_uv) : vec4(1.0, 1.0, 1.0, texture(u_font, v_uv).r);
    o_color = c * v_color;
}
)";
}

// Texture coordinates follow from position, -1 to 0 and 1 to 1. A corner lying beyond the screen
// gets a coordinate outside 0..1, but that part is clipped away.
const char* ShaderLibrary::ScreenVertex() {
    return R"(
layout(location = 0) in vec3 a_position;
out vec2 v_uv;
void main() {
    v_uv = a_position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
)";
}

// Smooths the stair-steps of polygon edges in the finished scene, in the manner of FXAA: where the
// brightness around a pixel changes sharply, the gradient across its four corners gives the edge's
// direction and the pixel is blended with samples along it; flat areas, and low-contrast detail such
// as texture, keep their pixel as it was. The corners are averaged from the 3x3 block read whole:
// the same as four filtered taps between pixels, and cheaper where GL runs on the CPU.
const char* ShaderLibrary::EdgeSmoothingFragment() {
    // The contrast needed is an eighth of the brightest value but at least 0.05: 0.1 at hi = 0.8,
    // 0.05 at hi = 0.2. For a level edge, white above black, dir starts as (-2, 0) and damp is
    // 0.0625, so it stretches to -32 and is clamped to -8 pixels; the narrow taps then lie 1.33
    // pixels out and the wide ones 4. Damp also prevents a division by zero, and LumaAt clamps
    // because texelFetch outside the texture is undefined.
    return R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;   // one pixel in texture units
out vec4 o_color;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

float LumaAt(ivec2 p) {
    return Luma(texelFetch(u_scene, clamp(p, ivec2(0), textureSize(u_scene, 0) - 1), 0).rgb);
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(u_scene, p, 0).rgb;
    float m = Luma(centre);
    float n = LumaAt(p + ivec2(0, 1)), s = LumaAt(p + ivec2(0, -1));
    float e = LumaAt(p + ivec2(1, 0)), w = LumaAt(p + ivec2(-1, 0));
    float nw = 0.25 * (m + n + w + LumaAt(p + ivec2(-1, 1)));
    float ne = 0.25 * (m + n + e + LumaAt(p + ivec2(1, 1)));
    float sw = 0.25 * (m + s + w + LumaAt(p + ivec2(-1, -1)));
    float se = 0.25 * (m + s + e + LumaAt(p + ivec2(1, -1)));
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        o_color = vec4(centre, 1.0);
        return;
    }
    // Along the edge: at right angles to the brightness gradient, stretched for edges near the axes.
    vec2 dir = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float damp = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir *= 1.0 / (min(abs(dir.x), abs(dir.y)) + damp);
    dir = clamp(dir, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 near = 0.5 * (textureLod(u_scene, v_uv - dir * (1.0 / 6.0), 0.0).rgb +
                       textureLod(u_scene, v_uv + dir * (1.0 / 6.0), 0.0).rgb);
    vec3 far = near * 0.5 + 0.25 * (textureLod(u_scene, v_uv - dir * 0.5, 0.0).rgb +
                                    textureLod(u_scene, v_uv + dir * 0.5, 0.0).rgb);
    // A wide blend that leaves the local range has crossed another edge: keep the narrow one.
    float f = Luma(far);
    o_color = vec4(f < lo || f > hi ? near : far, 1.0);
}
)";
}

}  // namespace eng
