/*
 * Checks the analytics dependencies asynchronously and, on status 0, stores the service pointer,
 * sets the flag and turns collection on; the callback does nothing if the component is gone by
 * then.
 */
#include "ads/MyFirebase.h"

#include "platform/analytics.h"
#include "platform/log.h"

namespace cc {

void MyFirebase::InitializeFirebase() {
    Ref<MyFirebase> self(this);
    world().analytics().checkDependencies([self](int status) {
        if (MyFirebase* f = self.get()) f->onDependencies(status);
    });
}

void MyFirebase::onDependencies(int status) {
    if (status != 0) {
        logError("Could not resolve all analytics dependencies: status " + std::to_string(status));
        return;
    }
    // Points at the world's own service and does not own it; after a failed check it stays null
    // and the flag stays false.
    app = &world().analytics();
    isFirebaseInitialized = true;
    logInfo("Analytics initialized successfully");
    app->setCollectionEnabled(true);
}

const OperationTable& MyFirebase::operations() const {
    static const OperationTable table{op("InitializeFirebase", &MyFirebase::InitializeFirebase)};
    return table;
}

void MyFirebase::fields(FieldVisitor& f) {
    f("isFirebaseInitialized", isFirebaseInitialized);
}

}  // namespace cc
