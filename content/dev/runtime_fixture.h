#pragma once
namespace cc {
class World;
// "RuntimeFixture": a small developer scene that exercises the runtime from
// console scripts: a trigger zone, a movable ball, a delayed bell, a frame
// counter sequence and a coin wallet with its label.
void registerRuntimeFixture(World& world);
}  // namespace cc
