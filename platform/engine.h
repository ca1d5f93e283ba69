#pragma once
// What game code may use of the engine: objects, transforms, behaviours,
// references, sequences and the world with its time and scenes.
#include "platform/engine/behaviour.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/operations.h"
#include "platform/engine/ref.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/math.h"
