#pragma once
// The gameplay world's navigation mesh ("NavMesh"), read from the file baked
// when the game is built (gameplayNavMeshFile(); tools/bake_navmesh.cpp) and
// built in the background when that file is missing or stale. Its cells are
// coarser than the developer scenes': the world is four times TestTrack's
// and the mesh serves route lines, not footsteps.
#include <string>

#include "platform/navigation.h"

namespace cc {

NavMeshBuildSettings gameplayNavMeshSettings();
std::string gameplayNavMeshFile();
NavMeshSurface& buildGameplayNavMesh(World& w);

}  // namespace cc
