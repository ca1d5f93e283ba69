#include "character/PlayerStats.h"

namespace cc {

void PlayerStats::fields(FieldVisitor& f) {
    f("Car_Id", Car_Id);
    f("Rigidbody1", Rigidbody1);
}

}  // namespace cc
