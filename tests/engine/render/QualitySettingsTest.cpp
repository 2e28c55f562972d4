/*
 * Selects quality levels by index and checks the shadow mode and light count that follow, with
 * indices outside 0 to 2 pulled to the nearer end.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"

using namespace eng;

TEST(QualitySettings, NamedLevelsSetShadowsAndLightsAndOutOfRangeIsClamped) {
    ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    struct Case {
        int asked, level;
        ShadowQuality shadows;
        int pixelLights;
    };
    const Case cases[] = {{0, 0, ShadowQuality::Disable, 0}, {1, 1, ShadowQuality::HardOnly, 1},
                          {2, 2, ShadowQuality::All, 2},     {-5, 0, ShadowQuality::Disable, 0},
                          {99, 2, ShadowQuality::All, 2}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.asked;
        EXPECT_EQ(QualitySettings::shadows, c.shadows) << c.asked;
        EXPECT_EQ(QualitySettings::pixelLightCount, c.pixelLights) << c.asked;
    }
    // The table ends on level 2, so the 4 checked next is the value that level left behind.
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(QualitySettings::antiAliasing, 4) << "cheap change only: anti-aliasing kept";
    // The settings are static, so the top level is put back for later tests.
    QualitySettings::SetQualityLevel(2);
}
