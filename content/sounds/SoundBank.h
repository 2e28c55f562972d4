#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace content {

// Every sound of the game, synthesized on first use and registered as a named AudioClip asset:
// the engine loop (pitched by the drive), the skid loops of each surface, crash hits, the race signals, interface
// sounds, an explosion and the music loops.
struct SoundBank {
    struct Entry {
        const char* name;   // asset name
        float seconds;      // length of the clip
        bool loops;         // made to loop without a click
    };
    static const std::vector<Entry>& Entries();
    static void Register();
    // Builds the clip for a name of Entries() (also what the registered factories call).
    static std::shared_ptr<eng::AudioClip> Synthesize(const std::string& name);
    static std::shared_ptr<eng::AudioClip> Load(const std::string& name);
};

}  // namespace content
