// Life-cycle order, activation rules, deferred destruction and references.
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace cc {
namespace {

// Checks when the world calls a behaviour and when objects, references and poses change. Probes
// write their calls to a shared Journal, and the tests compare its lines with the expected order
// after building, ticking, toggling or destroying objects. Other tests cover lookup by path,
// template copies, transform arithmetic and the per-class lists of frame calls. A behaviour's
// journal has to be set before its first call, which is why probes are added inside a beginBuild
// and endBuild pair.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
};

// Update and FixedUpdate are counted rather than logged, so the journal holds just the life-cycle
// lines and its last line stays meaningful after many ticks.
class Probe : public Behaviour {
    CC_COMPONENT(Probe)
  public:
    Journal* journal = nullptr;
    std::string id;
    int updates = 0;
    int fixedUpdates = 0;
    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void Start() override { log("Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { log("OnDisable"); }
    void OnDestroy() override { log("OnDestroy"); }

  private:
    void log(const char* what) {
        // A probe has no journal until its creator assigns one, so calls arriving before that
        // leave no trace.
        if (journal) journal->add(id, what);
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    Probe& probe(GameObject& o, std::string id) {
        // Holds back Awake and OnEnable until endBuild, by which time journal and id are set.
        // Without the pair both calls would meet a null journal and go unrecorded.
        world.beginBuild();
        auto& p = o.addComponent<Probe>();
        p.journal = &journal;
        p.id = std::move(id);
        world.endBuild();
        return p;
    }
    Journal journal;  // outlives the world, which logs while tearing down
    World world;
};

TEST_F(LifecycleTest, CallsArriveInDocumentedOrder) {
    GameObject& o = world.createObject("A");
    Probe& p = probe(o, "a");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Start is left for the first tick, which also delivers the first Update.
    world.tick(1.0f / 60);
    EXPECT_EQ(journal.lines.back(), "a.Start");
    EXPECT_EQ(p.updates, 1);
    world.destroy(o);
    EXPECT_TRUE(Ref<Probe>(p)) << "destruction waits for the end of the frame";
    world.tick(1.0f / 60);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start",
                                                       "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject& parent = world.createObject("Parent");
    GameObject& child = world.createObject("Child", &parent.transform());
    // Switched off before the probe is added, so endBuild finds it inactive in the hierarchy and
    // wakes nothing.
    parent.setActive(false);
    Probe& p = probe(child, "c");
    EXPECT_TRUE(journal.lines.empty());
    world.tick(0.02f);
    EXPECT_EQ(p.updates, 0);
    parent.setActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    world.tick(0.02f);
    EXPECT_EQ(p.updates, 1);
    parent.setActive(false);
    EXPECT_EQ(journal.lines.back(), "c.OnDisable");
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag was never touched; only the parent's state makes it inactive in the
    // hierarchy, so it comes back with the parent.
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(journal.lines.back(), "c.OnEnable") << "Awake runs only once";
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesAndStartsWhenEnabled) {
    GameObject& o = world.createObject("A");
    Probe& p = probe(o, "a");
    // Disabled before any tick, so Start is still owed. It arrives in the tick after enabling,
    // behind the second OnEnable.
    p.setEnabled(false);
    world.tick(0.1f);
    EXPECT_EQ(p.updates, 0);
    EXPECT_EQ(p.fixedUpdates, 0);
    p.setEnabled(true);
    world.tick(0.1f);
    EXPECT_EQ(p.updates, 1);
    // One tick of 0.1 s holds five fixed steps of 0.02 s. The 0.1 s spent disabled is not made up,
    // or this would be 10.
    EXPECT_EQ(p.fixedUpdates, 5);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable",
                                                       "a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsEmptyEverywhere) {
    GameObject& o = world.createObject("Doomed");
    GameObject& kid = world.createObject("Kid", &o.transform());
    Probe& p = probe(kid, "k");
    Ref<GameObject> ro(o), rk(kid);
    Ref<Probe> rp(p);
    // Only the parent is named; the child and its probe must go with it, so all three references
    // read as empty after the tick.
    world.destroy(o);
    world.tick(0.01f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rk);
    EXPECT_FALSE(rp);
    EXPECT_EQ(world.find("Doomed"), nullptr);
    EXPECT_EQ(journal.lines.back(), "k.OnDestroy");
}

TEST_F(LifecycleTest, BuiltTreeWakesAfterFieldsAreWired) {
    world.beginBuild();
    GameObject& o = world.createObject("A");
    auto& p = o.addComponent<Probe>();
    EXPECT_TRUE(journal.lines.empty());
    p.journal = &journal;
    p.id = "a";
    world.endBuild();
    // This is the check that proves the delay: an Awake sent before endBuild would have met a null
    // journal, and its line would be absent here.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndResolveExplainsFailures) {
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", &canvas.transform());
    GameObject& btn = world.createObject("NextBtn", &panel.transform());
    // Two roots with the same name make the bare name ambiguous, which resolve must report instead
    // of picking one.
    world.createObject("Twin");
    world.createObject("Twin");
    EXPECT_EQ(world.find("Canvas/Panel/NextBtn"), &btn);
    // Hides the button from find through its parent, while resolve still reaches it by name or
    // full path.
    panel.setActive(false);
    EXPECT_EQ(world.find("NextBtn"), nullptr);
    EXPECT_EQ(world.resolve("NextBtn"), &btn) << "the console reaches inactive objects";
    EXPECT_EQ(world.resolve("Canvas/Panel/NextBtn"), &btn);
    std::string error;
    EXPECT_EQ(world.resolve("Twin", &error), nullptr);
    EXPECT_NE(error.find("ambiguous"), std::string::npos);
    EXPECT_EQ(world.resolve("Nobody", &error), nullptr);
    EXPECT_NE(error.find("no object"), std::string::npos);
}

class Holder : public Behaviour {
    CC_COMPONENT(Holder)
  public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    // Both references have to be listed, since copying remaps what the list names.
    void fields(FieldVisitor& f) override {
        f("inside", inside);
        f("outside", outside);
    }
};

TEST_F(LifecycleTest, TemplateCopiesAreDeepAndPointIntoThemselves) {
    GameObject& elsewhere = world.createObject("Elsewhere");
    GameObject& tpl = world.createTemplate("Car");
    GameObject& wheel = world.createObject("Wheel", &tpl.transform());
    auto& h = tpl.addComponent<Holder>();
    h.inside = Ref<GameObject>(wheel);
    h.outside = Ref<GameObject>(elsewhere);
    EXPECT_EQ(world.find("Car"), nullptr) << "templates live outside the scenes";

    GameObject& copy = world.instantiate(tpl, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    auto* hc = copy.getComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->inside.get(), copy.find("Wheel"));
    // Rules out a shallow copy, which would leave the new car pointing at the template's wheel.
    EXPECT_NE(hc->inside.get(), &wheel);
    EXPECT_EQ(hc->outside.get(), &elsewhere);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FLOAT_EQ(copy.transform().position().x, 5.0f);
}

TEST_F(LifecycleTest, TransformsCompose) {
    GameObject& parent = world.createObject("P");
    GameObject& child = world.createObject("C", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 1});
    // The child sits one unit along the parent's forward, which yaw 90 turns to +X: x is 10 + 1 =
    // 11 and z is 0.
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    EXPECT_NEAR(parent.transform().forward().x, 1.0f, 1e-5) << "yaw 90 turns forward to +X";
    // Detaching keeps the world pose, so the local values must change: the child now carries x =
    // 11 and yaw 90 itself.
    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-5) << "world pose kept";
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3);
}

TEST_F(LifecycleTest, TransformVersionChangesWithTheWorldPose) {
    Transform& a = world.createObject("A").transform();
    Transform& b = world.createObject("B", &a).transform();
    Transform& c = world.createObject("C", &b).transform();
    Transform& other = world.createObject("Other").transform();
    // Compares the version of c, the deepest of the chain, around one change. The checks below run
    // in order and build on the poses left by earlier ones.
    auto changes = [&](auto&& change) {
        const std::uint64_t before = c.version();
        change();
        return c.version() != before;
    };
    EXPECT_TRUE(changes([&] { a.setPosition({1, 0, 0}); })) << "an ancestor moved";
    EXPECT_TRUE(changes([&] { b.setLocalScale({2, 2, 2}); }));
    EXPECT_TRUE(changes([&] { c.rotate({0, 10, 0}); }));
    // Position (1, 0, 0) was already set by the first check, so nothing moves and the version must
    // hold.
    EXPECT_FALSE(changes([&] { a.setPosition({1, 0, 0}); })) << "the same pose again";
    EXPECT_FALSE(changes([&] { other.setPosition({5, 0, 0}); }));
    EXPECT_TRUE(changes([&] { c.setParent(&other); }));
    // This really moves a, from x = 1 to 2, but c hangs under other by now and must not notice.
    EXPECT_FALSE(changes([&] { a.setPosition({2, 0, 0}); })) << "no longer an ancestor";
    EXPECT_TRUE(changes([&] { other.setLocalRotation(eulerDegrees({0, 45, 0})); }));
}

// Kinds of class the frame-call lists must read right: an override that is
// protected, one inherited from a class in between, one call of three, none.
class NoFrameCalls : public Behaviour {
    CC_COMPONENT(NoFrameCalls)
  public:
    // An override that is not a frame call, so the class must still yield 0.
    void Awake() override {}
};
class ProtectedLate : public Behaviour {
    CC_COMPONENT(ProtectedLate)
  public:
    Journal* journal = nullptr;
    std::string id = "late";

  protected:
    // Uses journal without a null check, so it must be set before the first tick that reaches this
    // behaviour.
    void LateUpdate() override { journal->add(id, "LateUpdate"); }
};
class InheritsLate : public ProtectedLate {
    CC_COMPONENT(InheritsLate)
};
class FixedOnly : public Behaviour {
    CC_COMPONENT(FixedOnly)
  public:
    Journal* journal = nullptr;
    void FixedUpdate() override { journal->add("fixed", "FixedUpdate"); }
};

TEST_F(LifecycleTest, BehavioursAreListedForTheFrameCallsTheirClassOverrides) {
    // A plain array, because its elements are built in place; a vector's initializer list would
    // have to copy the unique_ptrs. None of these behaviours belongs to a world, so frameCalls
    // depends on the class alone.
    const std::pair<std::unique_ptr<Behaviour>, std::uint8_t> cases[] = {
        {std::make_unique<NoFrameCalls>(), 0},
        {std::make_unique<ProtectedLate>(), kLateUpdateCall},
        {std::make_unique<InheritsLate>(), kLateUpdateCall},
        {std::make_unique<FixedOnly>(), kFixedUpdateCall},
        {std::make_unique<Probe>(), kFixedUpdateCall | kUpdateCall},
    };
    for (const auto& [b, calls] : cases) EXPECT_EQ(b->frameCalls(), calls) << b->typeName();

    // Listed ones run in creation order, whatever the list; a disabled one
    // gets nothing and comes back in its place; a destroyed one is gone.
    GameObject& o = world.createObject("O");
    // Takes part in each frame below but must never add a line.
    o.addComponent<NoFrameCalls>();
    auto& a = o.addComponent<InheritsLate>();
    a.journal = &journal;
    a.id = "a";
    o.addComponent<FixedOnly>().journal = &journal;
    auto& b = world.createObject("B").addComponent<ProtectedLate>();
    b.journal = &journal;
    b.id = "b";
    // Clears the journal first, so each result covers one frame. A tick of 0.02 s is one fixed
    // step, hence a single FixedUpdate line.
    auto frame = [&] {
        journal.lines.clear();
        world.tick(0.02f);
        return journal.lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(frame(), (Lines{"fixed.FixedUpdate", "a.LateUpdate", "b.LateUpdate"}));
    a.setEnabled(false);
    EXPECT_EQ(frame(), (Lines{"fixed.FixedUpdate", "b.LateUpdate"}));
    // Enabled again, a must run ahead of b as before, not at the end of the list. Destroying b in
    // the same gap shows that it still gets this frame's call.
    a.setEnabled(true);
    world.destroy(b.gameObject());
    EXPECT_EQ(frame(), (Lines{"fixed.FixedUpdate", "a.LateUpdate", "b.LateUpdate"}))
        << "destruction waits for the end of the frame";
    EXPECT_EQ(frame(), (Lines{"fixed.FixedUpdate", "a.LateUpdate"}));
}

}  // namespace
}  // namespace cc
