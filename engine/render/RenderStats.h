#pragma once

namespace eng {

// Counts of what one rendered frame drew (the null backend counts the same as GL).
struct RenderStats {
    int cameras = 0;
    int drawItems = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int uiBatches = 0;
    int uiVertices = 0;
    int willRenderCalls = 0;
};

}  // namespace eng
