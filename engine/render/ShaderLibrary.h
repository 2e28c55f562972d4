#pragma once
#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace eng {

// The built-in shaders and the GLSL shared by all of them.
class ShaderLibrary {
public:
    static std::vector<ShaderDesc> BuiltIn();
    // Declarations every vertex / fragment body may use (attributes, camera, light, fog, shadow).
    static const char* VertexHeader();
    static const char* FragmentHeader();
    // Internal programs of the GL backend.
    static const char* SkyVertex();
    static const char* SkyFragment();
    static const char* ShadowVertex();
    static const char* ShadowFragment();
    static const char* UIVertex();
    static const char* UIFragment();
    // A full-screen triangle (the sky's) and the edge-smoothing pass over the finished scene.
    static const char* ScreenVertex();
    static const char* EdgeSmoothingFragment();
};

}  // namespace eng
