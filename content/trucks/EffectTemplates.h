#pragma once

namespace content {

// Registers the small templates the catalogue and the truck parts name:
//   "Props/RoofLights|Spoiler|Horns|Antenna|Cactus"        roof props for the ProbPosition mount
//   "NosEffects/Blue|Red|Green|Purple|Rainbow"             nitro flames for the AfterBurner mount
//   "EndParticles/Confetti|Dust|Fireworks|Stars|Coins"     finish celebrations
//   "Effects/Dust|Mud|Smoke|Fire|Sparks|Explosion"         wheel, damage and knock-out effects
// Particle effects start stopped (looping ones play when the game switches them on).
struct EffectTemplates {
    static void Register();
};

}  // namespace content
