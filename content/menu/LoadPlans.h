#pragma once

namespace content {

// What each scene prepares before its build (the steps the loading bar counts), the loading
// screen's titles, the race's way back through the loading screen and the start-up report.
struct LoadPlans {
    static void Register();
};

}  // namespace content
