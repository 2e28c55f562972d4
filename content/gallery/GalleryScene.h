#pragma once

namespace content {

// "Gallery": every truck style, the rival, a garage truck and the motorbike on turntables in the
// infield of the speedway, a camera flying a lap over the track, and the icon sheet on screen.
// Also registers "<track> Preview" scenes: a track with a truck on every grid slot, for looking
// at the grid from the starting-grid camera, and "Cockpit Preview": that grid of the speedway from the
// driver's seat of the third truck, its rear-view mirror in view.
struct GalleryScene {
    static void Register();
};

}  // namespace content
