// Frames per second of the desktop window at 1280x720: tick, 3D pass, UI and
// the buffer swap, as a player's frame. Needs a display; on the software
// renderer run it as CI does:
//   xvfb-run -a -s '-screen 0 1280x720x24' build/citycruise_bench --benchmark_filter=Render
// For the 2-core figure: taskset -c 0,1 with LP_NUM_THREADS=2 (llvmpipe's threads).
// CITYCRUISE_BENCH_SHOTS=DIR saves each scene's last frame there as a PNG.
// CITYCRUISE_BENCH_SIZE=1920x1080 sizes the window (give xvfb a screen that large).
#include <benchmark/benchmark.h>

#ifdef CITYCRUISE_HAS_WINDOW

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/device.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "render/gl/scene_renderer.h"
#include "render/window/game_window.h"
#include "render/window/window_settings.h"

namespace {

using namespace cc;

MaterialPtr material(const std::string& name, Color c, const std::string& texture = "") {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    if (!texture.empty()) m->setMainTexture(texture);
    return m;
}

MeshRenderer& place(World& w, const std::string& name, MeshKind kind, Vec3 at, Vec3 size,
                    MaterialPtr m, Transform* parent = nullptr, const std::string& model = "") {
    GameObject& o = w.createObject(name, parent);
    o.transform().setLocalPosition(at);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.customMesh = model;
    r.setSharedMaterial(std::move(m));
    return r;
}

// Circles the block, so bodies stay in motion and are drawn interpolated.
class Circler : public Behaviour {
    CC_COMPONENT(Circler)
  public:
    float radius = 30, phase = 0;
    void FixedUpdate() override {
        const float a = float(world().time().fixedTime) * 0.3f + phase;
        Rigidbody* rb = gameObject().getComponent<Rigidbody>();
        rb->movePosition({std::cos(a) * radius, 0.7f, std::sin(a) * radius});
        rb->moveRotation(glm::angleAxis(-a, kUp));
    }
};

// A stand-in for the open world until the gameplay scene has its content
// (Gameplay is measured too, and reads as an empty frame until then):
// a 10 x 10 block grid of roads, 200 buildings, 300 trees, 100 lamps, 40
// cars circling (interpolated bodies), a chase-height main camera with
// per-layer culling, a minimap camera, the sun, a HUD of texts and 3D labels.
void buildCity(World& w, const char* quality) {
    w.createObject("Quality").addComponent<QualitySettings>().setLevel(quality);
    place(w, "Ground", MeshKind::Plane, {0, 0, 0}, {600, 1, 600},
          material("Grass", Color::white(), "grass"))
        .sharedMaterial()
        ->setMainTextureScale({60, 60});
    auto road = material("Road", Color::white(), "road");
    road->setMainTextureScale({1, 40});
    for (int i = -5; i <= 5; ++i) {
        place(w, "RoadZ", MeshKind::Plane, {i * 50.0f, 0.02f, 0}, {12, 1, 600}, road)
            .shadowCasting = ShadowCasting::Off;
        place(w, "RoadX", MeshKind::Plane, {0, 0.03f, i * 50.0f}, {12, 1, 600}, road)
            .gameObject()
            .transform()
            .setEulerAngles({0, 90, 0});
    }
    const Color tones[] = {{0.8f, 0.75f, 0.65f, 1}, {0.6f, 0.65f, 0.7f, 1}, {0.75f, 0.5f, 0.4f, 1}};
    int n = 0;
    for (int bx = -5; bx < 5; ++bx)
        for (int bz = -5; bz < 5; ++bz) {
            const Vec3 c{bx * 50.0f + 25, 0, bz * 50.0f + 25};
            for (int k = 0; k < 2; ++k) {
                const float h = 15.0f + float((n * 7) % 25);
                place(w, "Building", MeshKind::Custom, c + Vec3(k ? -9.0f : 9.0f, h / 2, 0),
                      {14, h, 14}, material("Wall", tones[n % 3]), nullptr, "building")
                    .gameObject()
                    .layer = 9;
                ++n;
            }
            for (int t = 0; t < 3; ++t)
                place(w, "Tree", MeshKind::Custom, c + Vec3(-14.0f + t * 14.0f, 3, 17), {5, 6, 5},
                      material("Leaves", Color::white()), nullptr, "tree")
                    .gameObject()
                    .layer = 8;
            place(w, "Lamp", MeshKind::Custom, c + Vec3(19, 2.7f, -19), {1.5f, 5.4f, 1.5f},
                  material("Lamp", Color::white()), nullptr, "lamp");
        }
    const Color paints[] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.8f, 1}, {0.9f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 40; ++i) {
        GameObject& car = w.createObject("Car");
        car.addComponent<Rigidbody>().setIsKinematic(true);
        car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.2f});
        auto& drive = car.addComponent<Circler>();
        drive.radius = 20.0f + float(i % 8) * 25;
        drive.phase = float(i) * 0.7f;
        place(w, "Body", MeshKind::Custom, {0, 0, 0}, {1.8f, 1.4f, 4.2f},
              material("Paint", paints[i % 3]), &car.transform(), "car");
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& label = w.createObject("Sign");
        label.transform().setPosition({i * 40.0f - 100, 8, 60});
        label.addComponent<TextMesh>().text = "Zone " + std::to_string(i + 1);
    }

    GameObject& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({-20, 6, -60});
    cam.transform().lookAt({0, 2, 0});
    Camera& main = cam.addComponent<Camera>();
    main.farClipPlane = 400;
    main.layerCullDistances[8] = 150;  // trees
    main.layerCullDistances[9] = 300;  // buildings
    GameObject& mapCam = w.createObject("MinimapCamera");
    mapCam.transform().setPosition({0, 120, 0});
    mapCam.transform().setEulerAngles({90, 0, 0});
    Camera& map = mapCam.addComponent<Camera>();
    map.orthographic = true;
    map.orthographicSize = 80;
    map.targetTexture = "minimap";
    map.clearFlags = CameraClear::SolidColor;
    map.cullingMask = ~(1u << 8);  // no trees on the map
    GameObject& sun = w.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>().shadows = LightShadows::Soft;

    GameObject& canvas = w.createObject("Canvas");
    canvas.addComponent<Canvas>();
    const char* hud[] = {"1250", "Speed 84 km/h", "Mission: reach 150 km/h", "00:45"};
    for (int i = 0; i < 4; ++i) {
        GameObject& t = w.createObject("Hud" + std::to_string(i), &canvas.transform());
        t.addComponent<RectTransform>().rect = {40.0f + i * 440.0f, 40, 400, 60};
        Text& text = t.addComponent<Text>();
        text.text = hud[i];
        text.fontSize = 40;
    }
    GameObject& map2d = w.createObject("Minimap", &canvas.transform());
    map2d.addComponent<RectTransform>().rect = {1560, 700, 320, 320};
    map2d.addComponent<Image>().sprite = "minimap";
}

// CPU seconds of every thread of the process, the renderer's included: on a
// busy machine wall time stretches, this does not.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// GameplayCity: the gameplay scene with the player's car turned to face the city.
enum class Scene { Fixture, TestTrack, City, CityHigh, Gameplay, GameplayCity };

void BM_RenderFrame(benchmark::State& state) {
    const auto which = Scene(state.range(0));
    World world;
    // A desktop's memory, as the game reads it from the machine: the gameplay
    // scene then asks for the far plane and the sun's shadows players get.
    world.device().forcedMemoryMB = 8192;
    registerGameScenes(world);
    world.registerScene("BenchCity", [](World& w, cc::Scene&) { buildCity(w, "Medium"); });
    world.registerScene("BenchCityHigh", [](World& w, cc::Scene&) { buildCity(w, "High"); });
    const char* names[] = {"RuntimeFixture", "TestTrack", "BenchCity",
                           "BenchCityHigh",  "Gameplay",  "Gameplay"};

    const auto temp = std::filesystem::temp_directory_path() / "citycruise-render-bench";
    render::WindowOptions options;
    options.settings.vsync = false;
    if (const char* size = std::getenv("CITYCRUISE_BENCH_SIZE"))
        if (!render::parseWindowSize(size, options.settings.width, options.settings.height)) {
            state.SkipWithError("CITYCRUISE_BENCH_SIZE is not WIDTHxHEIGHT");
            return;
        }
    options.dataDir = temp / "data";
    options.configDir = temp / "config";
    {
        render::GameWindow window(world, options);
        if (!window.ok()) {
            state.SkipWithError(("no window: " + window.error()).c_str());
            return;
        }
        world.loadSceneNow(names[int(which)]);
        window.frame(1.0f / 60);
        if (which == Scene::GameplayCity)
            if (GameController* gc = GameController::instance)
                if (CarController* car = gc->chosenVehicle())
                    car->transport({0, 0.5f, 40}, Quat(1, 0, 0, 0), false);
        for (int i = 0; i < 10; ++i) window.frame(1.0f / 60), window.present();  // warm caches
        long frames = 0, draws = 0, casters = 0, cached = 0, triangles = 0, views = 0;
        const double cpuStart = processCpuSeconds();
        for (auto _ : state) {
            window.frame(1.0f / 60);
            window.present();
            ++frames;
            const render::SceneRenderer::Stats& stats = window.renderer().stats();
            draws += stats.drawn;
            triangles += stats.triangles;
            casters += stats.shadowCasters;
            views += stats.cameras;
            cached += stats.shadowsCached;
        }
        const double cpu = processCpuSeconds() - cpuStart;
        // All threads' CPU per frame: 2 cores give at most 2000 / cpu_ms frames a second.
        state.counters["cpu_ms"] = frames ? cpu * 1000.0 / double(frames) : 0.0;
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        // Per frame on average: camera textures are drawn every few frames.
        state.counters["draws"] = frames ? double(draws) / double(frames) : 0.0;
        state.counters["views"] = frames ? double(views) / double(frames) : 0.0;
        state.counters["tris"] = frames ? double(triangles) / double(frames) : 0.0;
        // Shadow casters per frame, and the share of frames that kept the still ones' depth.
        state.counters["casters"] = frames ? double(casters) / double(frames) : 0.0;
        state.counters["cached"] = frames ? double(cached) / double(frames) : 0.0;
        state.SetLabel(which == Scene::GameplayCity ? "Gameplay facing the city"
                                                    : names[int(which)]);
        if (const char* shots = std::getenv("CITYCRUISE_BENCH_SHOTS")) {
            window.redraw();
            window.screenshot(std::filesystem::path(shots) /
                              (std::string(names[int(which)]) +
                               (which == Scene::GameplayCity ? "City" : "") + ".png"));
        }
    }
}
BENCHMARK(BM_RenderFrame)
    ->Arg(int(Scene::Fixture))
    ->Arg(int(Scene::TestTrack))
    ->Arg(int(Scene::City))
    ->Arg(int(Scene::CityHigh))
    ->Arg(int(Scene::Gameplay))
    ->Arg(int(Scene::GameplayCity))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

#endif  // CITYCRUISE_HAS_WINDOW
