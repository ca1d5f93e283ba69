#pragma once
// Start-up of the primary analytics service: a dependency check on the first
// frame, and data collection switched on once it passes. Events sent before
// or without it still go to the service.
#include "platform/engine.h"

namespace cc {

class Analytics;

class MyFirebase final : public Behaviour {
    CC_COMPONENT(MyFirebase)
  public:
    Analytics* app = nullptr;  // the service's application handle, once available
    bool isFirebaseInitialized = false;

    void Start() override { InitializeFirebase(); }
    void InitializeFirebase();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void onDependencies(int status);
};

}  // namespace cc
