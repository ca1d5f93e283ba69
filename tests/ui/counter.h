/*
 * Gives the UI tests a target whose calls they can count: an event finds a method by name in the
 * operation table, and calling it raises the hit count and, where it takes a value, stores that
 * value.
 */
#pragma once
// A behaviour with operations for events to call by name.
#include <string>

#include "platform/engine.h"

namespace cc::testing {

class Counter : public Behaviour {
    CC_COMPONENT(Counter)
  public:
    int hits = 0;
    float last = 0.0f;
    std::string lastText;
    void Hit() { ++hits; }
    void Take(float v) {
        ++hits;
        last = v;
    }
    void TakeText(std::string s) {
        ++hits;
        lastText = std::move(s);
    }
    const OperationTable& operations() const override {
        // Static, so the table is built on the first call and shared by the instances.
        static const OperationTable table{op("Hit", &Counter::Hit), op("Take", &Counter::Take),
                                          op("TakeText", &Counter::TakeText)};
        return table;
    }
};

}  // namespace cc::testing
