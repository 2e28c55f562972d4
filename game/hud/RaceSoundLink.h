#pragma once
#include "engine/core/Behaviour.h"
#include "game/race/RaceLinks.h"

namespace game {

class SoundManager;

// Beside the SoundManager: the race's music start and jingles reach the manager through here, and
// the bike's one-shots play through the manager while it lives.
class RaceSoundLink : public eng::Behaviour, public RaceLinks::Sounds {
public:
    void Awake() override;
    void OnDestroy() override;

    MusicStart musicStart() const override;
    void SetMusicStart(MusicStart m) override;
    void StartMusic() override;
    void PlayDefaultSound(DefaultSound s) override;

private:
    SoundManager* Manager() const;
};

}  // namespace game
