#pragma once

namespace content {

// "Gallery": every truck style, the rival, a garage truck and the motorbike on turntables in the
// infield of the speedway, a camera flying a lap over the track, and the icon sheet on screen.
// Also registers "<track> Preview" scenes: a track with a truck on every grid slot, for looking
// at the grid from the starting-grid camera.
struct GalleryScene {
    static void Register();
};

}  // namespace content
