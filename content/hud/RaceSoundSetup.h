#pragma once

namespace eng {
class GameObject;
}

namespace content {

// The race's "SoundManager" object: the music play list, the jingles and the named extra sounds, and
// the link the race plays them through. Built before the race manager, so it is there when the race
// reads its music start.
struct RaceSoundSetup {
    static eng::GameObject* Build();
};

}  // namespace content
