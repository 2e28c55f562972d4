#include <gtest/gtest.h>

#include "content/kit/TerrainData.h"

namespace {

using content::SurfaceLayer;
using content::TerrainData;

TEST(TerrainData, HeightFollowsTheDiagonalSplitOfEachCell) {
    TerrainData t;
    t.Resize({10.0f, 0.0f, 20.0f}, 2.0f, 2, 2);
    t.height(1, 1) = 1.0f;  // the far corner of cell (0, 0)
    // Cell (0, 0) splits along (x+1, z)-(x, z+1): the near triangle does not see the raised corner.
    EXPECT_FLOAT_EQ(t.HeightAt(10.5f, 20.5f), 0.0f);
    EXPECT_FLOAT_EQ(t.HeightAt(11.5f, 21.5f), 0.5f);   // 0.75, 0.75: half way up the far triangle
    EXPECT_FLOAT_EQ(t.HeightAt(12.0f, 22.0f), 1.0f);
    EXPECT_FLOAT_EQ(t.HeightAt(11.0f, 21.0f), 0.0f);   // on the diagonal, both triangles agree
    // Outside the grid the edge holds.
    EXPECT_FLOAT_EQ(t.HeightAt(-100.0f, -100.0f), 0.0f);
    EXPECT_GT(t.NormalAt(11.5f, 21.5f).y, 0.5f);
    EXPECT_LT(t.NormalAt(11.5f, 21.5f).x, 0.0f) << "the slope rises towards +x, so the normal leans back";
}

TEST(TerrainData, DominantLayerTakesTheFirstOfEqualWeights) {
    TerrainData t;
    t.Resize({0, 0, 0}, 1.0f, 2, 1);
    float* a = t.cellWeights(0, 0);
    a[static_cast<int>(SurfaceLayer::Sand)] = 0.5f;
    a[static_cast<int>(SurfaceLayer::Mud)] = 0.5f;
    EXPECT_EQ(t.DominantLayerAt(0.5f, 0.5f), SurfaceLayer::Sand);
    EXPECT_EQ(t.DominantLayerAt(1.5f, 0.5f), SurfaceLayer::Asphalt) << "all zero weights pick layer 0";
}

}  // namespace
