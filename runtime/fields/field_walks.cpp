// The engine's uses of field lists that need no JSON: prefab remapping and
// the wiring check.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

namespace {

// Points every reference and bound event into the copied tree.
class CloneRemapper final : public FieldVisitor {
  public:
    explicit CloneRemapper(const CloneMap& map) : map_(map) {}
    void ref(std::string_view, const RefField& f, Wiring) override {
        // A target that is not in the map lies outside the copied tree, so the copy goes on
        // sharing it with the original. Empty references are left empty.
        if (Object* target = f.get(f.ref))
            if (Object* copy = map_.find(target)) f.set(f.ref, copy);
    }
    void event(std::string_view, const EventField& f) override { f.remap(f.event, map_); }

  private:
    const CloneMap& map_;
};

// Collects required references that are empty, with their dotted field path.
class WiringCheck final : public FieldVisitor {
  public:
    WiringCheck(std::string prefix, std::vector<std::string>& out)
        : prefix_(std::move(prefix)), out_(out) {}

    void ref(std::string_view name, const RefField& f, Wiring wiring) override {
        // The path is built before advance(), as it may use the index of this very element.
        // Optional references that are empty are not reported.
        if (wiring == Wiring::Required && !f.get(f.ref)) out_.push_back(prefix_ + here(name));
        advance();
    }
    // Fields that are never reported still count, or the indices of later list elements would be
    // too low.
    void leaf(std::string_view, FieldValue) override { advance(); }
    void event(std::string_view, const EventField&) override { advance(); }
    void beginGroup(std::string_view name) override { push(name); }
    void endGroup() override { pop(); }
    void beginList(std::string_view name) override { push(name); }
    void endList() override { pop(); }

  private:
    struct Level {
        std::string path;
        int index = 0;  // next element's index inside a list
    };
    // A nameless field takes its index in the enclosing level, so the third element of "stops" is
    // "stops.2". A nameless field needs an open level, since the index is read from the last one.
    std::string here(std::string_view name) const {
        std::string path = levels_.empty() ? std::string() : levels_.back().path + ".";
        return path + (name.empty() ? std::to_string(levels_.back().index) : std::string(name));
    }
    void advance() {
        if (!levels_.empty()) ++levels_.back().index;
    }
    void push(std::string_view name) {
        std::string path = here(name);
        // The parent is advanced before the new level goes on, otherwise the new level's own index
        // would move. The second group in "stops" thus becomes "stops.1", its field "target" is
        // "stops.1.target", and the next group is "stops.2".
        advance();
        levels_.push_back({std::move(path), 0});
    }
    void pop() { levels_.pop_back(); }

    std::string prefix_;
    // Belongs to the caller and must outlive the check; findings are appended, so several checks
    // can share one list.
    std::vector<std::string>& out_;
    std::vector<Level> levels_;
};

}  // namespace

// The walk goes over the copy's own fields, so the original component is not changed by it.
void remapClonedFields(Component& copy, const CloneMap& map) {
    CloneRemapper remapper(map);
    copy.fields(remapper);
}

std::vector<std::string> unsetRequiredReferences(const World& world) {
    std::vector<std::string> out;
    world.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components()) {
                if (!c->alive()) continue;
                // Each component gets a fresh check, so its levels start empty. The prefix gives
                // entries such as "Root/Child: Type.field".
                WiringCheck check(o.path() + ": " + std::string(c->typeName()) + ".", out);
                c->fields(check);
            }
        },
        true);
    return out;
}

}  // namespace cc
