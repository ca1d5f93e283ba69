#pragma once
// Traffic: lanes as polylines, cars that follow them, a spawner that keeps
// traffic alive around the player's camera, and race opponents that drive a
// level's path to its finish.
//
// Traffic cars are kinematic bodies moved along their lane every physics step
// (movePosition / moveRotation), so they stay on the road exactly, push what
// they run into and cost no vehicle simulation. Speed follows the intelligent
// driver model: free-road acceleration toward the cruise speed, braking for the
// car ahead on the lane (from the lane's occupants, kept ordered by distance:
// no physics query) and for anything else ahead (ray casts along the lane: the
// player, a parked car, a wall; on a free road a clear look serves a few
// steps, once something is in range it looks every step). The model keeps a
// speed-dependent gap, so queues form and clear without cars overlapping.
//
// Everything is deterministic at the fixed step: cars update in creation order,
// lanes order their occupants by distance and then by arrival, and every
// random draw goes through World::random().
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/event.h"

namespace cc {

class Camera;
class Rigidbody;
class TrafficCar;

// A polyline measured by arc length. Closed when `loop`: the last point joins
// the first, and arc lengths wrap.
class LanePath {
  public:
    LanePath() = default;
    LanePath(std::vector<Vec3> points, bool loop);

    const std::vector<Vec3>& points() const { return points_; }
    // Arc length at each point; loops end with the closing point's, the length.
    const std::vector<float>& arcLengths() const { return cumulative_; }
    bool loop() const { return loop_; }
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    bool empty() const { return points_.size() < 2; }

    // Wrapped into [0, length) on loops, clamped to [0, length] otherwise.
    float wrap(float s) const;
    Vec3 pointAt(float s) const;
    // Unit direction of the segment at `s`.
    Vec3 directionAt(float s) const;
    // Arc length of the point of the path nearest to `p`; its distance in `distance`.
    float project(Vec3 p, float* distance = nullptr) const;
    float distanceTo(Vec3 p) const;

  private:
    int segmentAt(float s) const;  // s already wrapped or clamped
    std::vector<Vec3> points_;
    std::vector<float> cumulative_;  // arc length at each point; loops add the closing point
    bool loop_ = false;
};

// One lane of the road network: a polyline in world coordinates, driven in the
// order of its points. At the end of an open lane a car continues on one of
// `next` (drawn at random) or, with none, stops there for the spawner to take.
class TrafficLane final : public Component {
    CC_COMPONENT(TrafficLane)
  public:
    TrafficLane() = default;
    // A copy takes the geometry and links, not the cars on it.
    TrafficLane(const TrafficLane& o);

    float width = 3.5f;        // m; cars keep within half of it of the line
    float speedLimit = 13.9f;  // m/s; caps every car's cruise speed on this lane
    std::vector<Ref<TrafficLane>> next;

    void setPoints(std::vector<Vec3> worldPoints, bool loop);
    const LanePath& path() const { return path_; }

    // Cars on the lane, ordered by distance along it; at one spot the one that
    // joined earlier counts as ahead. Each car keeps its place as it moves.
    const std::vector<Ref<TrafficCar>>& cars() const { return cars_; }
    // Nearest car ahead of arc length `s` (wrapping on loops) other than
    // `self`, within `range`; its centre-to-centre distance in `distance`.
    // Two cars at one spot: the one that joined later waits for the other.
    TrafficCar* carAhead(float s, float range, const TrafficCar* self, float* distance) const;
    // Whether a car of `length` could stand at `s` with `clearance` metres
    // free in front of and behind it.
    bool isClear(float s, float length, float clearance) const;

    void fields(FieldVisitor& f) override;

  private:
    friend class TrafficCar;
    void join(TrafficCar& car);
    void leave(TrafficCar& car);
    // Puts a car whose distance changed back in its place.
    void reorder(TrafficCar& car);
    void renumber(std::size_t from);

    LanePath path_;
    std::vector<Ref<TrafficCar>> cars_;
    std::uint64_t joins_ = 0;
};

// A car of the traffic. Needs a kinematic Rigidbody on its object (added on
// creation if missing) and colliders so that others can hit it.
class TrafficCar final : public Behaviour {
    CC_COMPONENT(TrafficCar)
  public:
    TrafficCar() = default;
    // A copy takes the tuning, not the lane.
    TrafficCar(const TrafficCar& o);

    float cruiseSpeed = 12.5f;    // m/s on a free road, capped by the lane's limit
    float acceleration = 2.0f;    // m/s², most it speeds up
    float comfortBraking = 3.0f;  // m/s², usual braking
    float maxBraking = 9.0f;      // m/s², emergency cap
    float minGap = 3.0f;          // m, bumper to bumper when stopped
    float timeHeadway = 1.2f;     // s of travel kept free ahead at speed
    float length = 4.4f;          // m, bumper to bumper
    float wheelBase = 2.6f;       // m; the body points from rear to front axle along the lane
    float rideHeight = 0.0f;      // m, object origin above the lane line
    float sensorHeight = 0.6f;    // m above the lane line, where obstacle rays run
    float sensorRange = 30.0f;    // m beyond its front it looks for obstacles; enough to stop
                                  // from 50 km/h, raise it for faster lanes
    std::uint32_t obstacleMask = ~0u;

    // Puts the car on `lane` at arc length `s` at once (a teleport), moving at `speed` m/s.
    void placeOnLane(TrafficLane& lane, float s, float speed);
    void leaveLane();
    TrafficLane* lane() const { return lane_.get(); }
    float laneDistance() const { return s_; }
    float speed() const { return speed_; }  // m/s
    float speedKmh() const { return speed_ * 3.6f; }
    // Gap, bumper to bumper, to what it brakes for now (a car or an obstacle); negative when free.
    float gapAhead() const { return gap_; }
    // Braking for something that is not traffic.
    bool blocked() const { return blocked_; }
    // Stopped at the end of a lane that leads nowhere.
    bool atLaneEnd() const { return atEnd_; }

    void fields(FieldVisitor& f) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    friend class TrafficLane;
    Vec3 pathPoint(float s) const;  // along the lane and on into the next one
    float obstacleGap(float range, float* obstacleSpeed);
    float lookAhead(float range, float* obstacleSpeed);
    void pose(bool teleport);

    Ref<TrafficLane> lane_;
    Ref<TrafficLane> nextLane_;  // drawn when joining a lane that has links
    Ref<Rigidbody> body_;
    float s_ = 0;
    float speed_ = 0;
    float gap_ = -1;
    bool blocked_ = false;
    bool atEnd_ = false;
    bool joined_ = false;  // listed in lane_'s occupants
    std::uint64_t joinSerial_ = 0;  // when it joined lane_, for ties on the spot
    std::size_t laneIndex_ = 0;     // its place in lane_'s occupants
    // The last look along the lane for what is not traffic (see lookAhead()).
    int lookWait_ = 0;       // steps before it must look again
    float clearAhead_ = -1;  // m beyond the front seen clear, less what it drove since
    bool looked_ = false;    // since placed on its lane
};

// A traffic car object: kinematic body, box collider, car model, TrafficCar.
// Built under `parent` (inactive when `inactive`, ready to serve as a model
// for the spawner).
GameObject& createTrafficCar(World& world, std::string name, Color paint,
                             Transform* parent = nullptr, bool inactive = false);

// Keeps `density` traffic cars alive on the lanes around the main camera:
// spawns them out of sight (outside the camera's view or beyond
// `sightDistance`), preferring lanes ahead of the camera, and takes back those
// that drift beyond `despawnRadius` or stop at a dead end. Taken cars wait,
// inactive, under the traffic root for reuse.
class TrafficSpawner final : public Behaviour {
    CC_COMPONENT(TrafficSpawner)
  public:
    TrafficSpawner() = default;
    // A copy takes the settings, not the cars.
    TrafficSpawner(const TrafficSpawner& o);

    // The player's view; traffic lives around it. Empty: the main camera, else this object.
    Ref<Camera> mainCamera;
    // Parent of every spawned car. Empty: this object.
    Ref<Transform> trafficRoot;
    // Lanes to use. Empty: every lane in the scene when the spawner starts.
    std::vector<Ref<TrafficLane>> lanes;
    // Objects (usually inactive) copied as cars, drawn at random; each must
    // carry a TrafficCar. Empty: a plain car of the package.
    std::vector<Ref<GameObject>> carModels;

    int density = 20;                // cars kept alive
    float minSpawnDistance = 40.0f;  // m from the camera, never closer
    float spawnRadius = 220.0f;      // m, spawns no farther
    float despawnRadius = 280.0f;    // m, cars beyond are taken back
    float sightDistance = 150.0f;    // m; farther counts as out of sight
    float spawnSpacing = 10.0f;      // m between spawn candidates along a lane
    float spawnClearance = 20.0f;    // m free in front of and behind a new car
    int spawnsPerStep = 1;           // after the first fill
    bool fillOnStart = true;         // fill to density on the first step, sight ignored

    int carCount() const;
    // Live cars in spawn order.
    std::vector<TrafficCar*> cars() const;
    // Takes every car back.
    void despawnAll();
    // Spawns until `density` or no candidate is left, ignoring sight; returns how many.
    int fill();

    void fields(FieldVisitor& f) override;

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    struct Candidate {
        TrafficLane* lane;
        float s;
    };
    Vec3 viewPoint(Vec3* forward, float* halfAngle) const;
    void gatherLanes();
    int spawn(int count, bool ignoreSight);
    bool spawnAt(const Candidate& c);
    void despawn(TrafficCar& car);
    GameObject& model();
    float carLength();

    std::vector<Ref<TrafficCar>> live_;
    std::vector<Ref<TrafficCar>> pool_;
    Ref<GameObject> defaultModel_;
    Ref<Camera> cameraCache_;  // the main camera, while mainCamera is empty
    int serial_ = 0;
    int steps_ = 0;
    bool filled_ = false;
};

// A race opponent: drives a level's path of waypoints to its finish on a speed
// profile (top speed on straights, slower through bends, braking in time) and
// reports when it passes the last waypoint, then rolls to a stop just beyond.
// Tags its object "AI" and needs a kinematic Rigidbody (added if missing) and
// a collider, so finish triggers see it.
class RaceOpponent final : public Behaviour {
    CC_COMPONENT(RaceOpponent)
  public:
    RaceOpponent() = default;
    RaceOpponent(const RaceOpponent& o);

    std::vector<Ref<Transform>> path;  // in driving order; the last is the finish
    float topSpeed = 30.0f;            // m/s
    float acceleration = 4.0f;         // m/s²
    float braking = 7.0f;              // m/s²
    float cornerGrip = 7.0f;           // m/s² of sideways acceleration held through bends
    float rideHeight = 0.0f;           // m, object origin above the path
    float runOut = 25.0f;              // m driven on past the finish while stopping
    bool driveOnStart = true;          // else waits for Go
    Event<> onFinished;

    void Go();
    void Stop();
    bool driving() const { return driving_; }
    bool finished() const { return finished_; }
    float speed() const { return speed_; }
    float speedKmh() const { return speed_ * 3.6f; }
    // Distance driven along the route, m, and the route itself (from where it
    // stood through every waypoint, smoothed).
    float distance() const { return s_; }
    const LanePath& route() const { return route_; }
    float finishDistance() const { return finishS_; }

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void buildRoute();
    float profileAt(float s) const;

    LanePath route_;
    std::vector<float> profile_;  // top speed at each route point, m/s
    Ref<Rigidbody> body_;
    float s_ = 0;
    float speed_ = 0;
    float finishS_ = 0;
    bool built_ = false;
    bool driving_ = false;
    bool finished_ = false;
};

}  // namespace cc
