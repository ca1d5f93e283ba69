/*
 * Turns the phone's vehicle list from JSON text into a PhoneVehicles value, or into an error and
 * no value. parsePhoneVehicles passes one JsonReader through the readers for cars, bikes and the
 * helicopter; its ok() state is what stops the loops and skips later parts once a check fails.
 * Cars are read first, then bikes, then the helicopter, with one set of names shared by them. The
 * body table serves both the check of a car's body name and the shape worked out from it.
 */
#include "content/gameplay/phone_vehicles.h"

#include <array>
#include <set>

#include "platform/vehicle.h"
#include "runtime/json_reader.h"

namespace cc {

namespace {

// The name is a view of a string literal, so the views phoneCarBodies() hands out stay valid for
// the whole run.
struct Body {
    std::string_view name;
    prefabs::CarShape shape;
};

// Width, height, length of the body and of the cabin on it; where the cabin
// sits; the style drawn over them.
constexpr std::array<Body, 8> kBodies{{
    {"hatchback", {{1.7f, 0.6f, 3.8f}, {1.55f, 0.55f, 2.0f}, -0.55f, CarStyle::Hatchback}},
    {"sedan", {{1.8f, 0.6f, 4.4f}, {1.6f, 0.5f, 2.2f}, -0.2f, CarStyle::Saloon}},
    {"coupe", {{1.8f, 0.55f, 4.3f}, {1.5f, 0.42f, 1.7f}, -0.35f, CarStyle::Sports}},
    {"estate", {{1.8f, 0.6f, 4.6f}, {1.6f, 0.5f, 2.9f}, -0.6f, CarStyle::Hatchback}},
    {"suv", {{1.9f, 0.8f, 4.6f}, {1.75f, 0.65f, 2.8f}, -0.5f, CarStyle::Suv}},
    {"pickup", {{1.9f, 0.75f, 5.2f}, {1.75f, 0.7f, 1.6f}, 0.6f, CarStyle::Pickup}},
    {"van", {{1.9f, 0.8f, 4.9f}, {1.85f, 1.1f, 3.6f}, -0.6f, CarStyle::Van}},
    {"sports", {{1.9f, 0.45f, 4.3f}, {1.4f, 0.38f, 1.5f}, -0.4f, CarStyle::Sports}},
}};

// Limits of a car's scale. At these ends the hatchback's length goes down to 3.8 * 0.8 = 3.04 and
// the van's up to 4.9 * 1.3 = 6.37.
constexpr double kMinSize = 0.8, kMaxSize = 1.3;

// Gives an entry's path for error messages: at("cars", 3) is "cars[3]".
std::string at(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Built from the table, so the error text keeps up when a body is added.
std::string bodyList() {
    std::string out;
    for (const Body& b : kBodies) out += (out.empty() ? "" : ", ") + std::string(b.name);
    return out;
}

// Writes `out` once the whole value has passed, so a bad colour leaves the default in place. Alpha
// is not read from the file; it is set to 1.
void paint(JsonReader& r, const Json& j, const std::string& path, Color& out) {
    if (!r.ok()) return;
    auto it = j.find("paint");
    if (it == j.end()) {
        r.fail(JsonReader::join(path, "paint"), "is missing");
        return;
    }
    // The size is tested before any element is touched, and the loop ends at the first bad
    // element, so get<double>() runs on numbers alone.
    bool good = it->is_array() && it->size() == 3;
    for (size_t k = 0; good && k < 3; ++k)
        good = (*it)[k].is_number() && (*it)[k].get<double>() >= 0 && (*it)[k].get<double>() <= 1;
    if (!good) {
        r.fail(JsonReader::join(path, "paint"), "must be three numbers [r, g, b] from 0 to 1");
        return;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1.0f};
}

// A required number in [lo, hi].
float number(JsonReader& r, const Json& j, const std::string& path, const char* key, double lo,
             double hi, double fallback) {
    // A missing key is made an error here, before the range check. `fallback` just gives `value` a
    // defined start, so it does not make the key optional.
    if (r.ok() && !j.contains(key)) r.fail(JsonReader::join(path, key), "is missing");
    double value = fallback;
    r.number(j, path, key, value, lo, hi);
    return float(value);
}

// After a failure the entry comes back partly filled. That is harmless because parsePhoneVehicles
// then drops the whole result.
PhoneCarEntry readCar(JsonReader& r, const Json& j, const std::string& path) {
    PhoneCarEntry c;
    if (!r.object(
            j, path,
            {"name", "body", "size", "paint", "mass", "enginePower", "handlingPreset", "fuel"}))
        return c;
    r.text(j, path, "name", c.name, true);
    r.text(j, path, "body", c.body, true);
    // phoneCarShape answers an unknown name with a zero-width body, and the table's widths start
    // at 1.7, so an exact test against 0 is enough. The scale is 1 because the size has not been
    // read yet.
    if (r.ok() && phoneCarShape(c.body, 1).body.x == 0)
        r.fail(JsonReader::join(path, "body"), "must be one of " + bodyList());
    c.size = number(r, j, path, "size", kMinSize, kMaxSize, 1);
    paint(r, j, path, c.car.paint);
    c.car.mass = number(r, j, path, "mass", 300, 5000, c.car.mass);
    c.car.enginePower = number(r, j, path, "enginePower", 20000, 1000000, c.car.enginePower);
    // The upper bound follows the preset list, as the value is an index into it: with five
    // presets, 0 to 4 would pass.
    r.integer(j, path, "handlingPreset", c.car.handlingPreset, 0, int(handlingPresets().size()) - 1,
              true);
    double fuel = c.car.fuel;
    // Read without the missing-key check of number(), starting from the default tank.
    r.number(j, path, "fuel", fuel, 1, 200);
    c.car.fuel = float(fuel);
    // Needs both a known body and a size within its limits, so it waits until the entry has
    // passed.
    if (r.ok()) c.car.shape = phoneCarShape(c.body, c.size);
    return c;
}

PhoneBikeEntry readBike(JsonReader& r, const Json& j, const std::string& path) {
    PhoneBikeEntry b;
    if (!r.object(j, path, {"name", "paint", "mass"})) return b;
    r.text(j, path, "name", b.name, true);
    paint(r, j, path, b.bike.paint);
    b.bike.mass = number(r, j, path, "mass", 80, 600, b.bike.mass);
    return b;
}

PhoneHelicopterEntry readHelicopter(JsonReader& r, const Json& j, const std::string& path) {
    PhoneHelicopterEntry h;
    if (!r.object(j, path, {"name", "paint", "mass"})) return h;
    r.text(j, path, "name", h.name, true);
    paint(r, j, path, h.helicopter.paint);
    h.helicopter.mass = number(r, j, path, "mass", 500, 5000, h.helicopter.mass);
    // It waits kinematic, so traffic cannot push it; getting in makes it fly.
    h.helicopter.parkedKinematic = true;
    return h;
}

// The list under `key`, of exactly `count` entries: the buttons' indices depend on it.
const Json* exactList(JsonReader& r, const Json& doc, const char* key, size_t count,
                      const char* buttons) {
    // After an earlier error this returns null, so a fault in the cars also skips the bikes and
    // the first message stands. The pointer returned points into `doc`, which must stay alive
    // while the list is read.
    if (!r.ok()) return nullptr;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        r.fail(key, "must be a list");
        return nullptr;
    }
    if (it->size() != count) {
        r.fail(key, "must hold " + std::to_string(count) + " entries (the phone's buttons " +
                        buttons + "), not " + std::to_string(it->size()));
        return nullptr;
    }
    return &*it;
}

}  // namespace

std::string PhoneVehicles::nameOf(int index) const {
    // Negative indices leave here, before the casts. For 43 to 46 the bike's place is 0 to 3; 47
    // gives 4, past the four bikes, and falls through to the helicopter. If the car list is short,
    // index - kCars is negative and wraps to a huge size_t, so the bike test fails too.
    if (index < 0) return {};
    if (size_t(index) < cars.size()) return cars[size_t(index)].name;
    if (size_t(index - kCars) < bikes.size()) return bikes[size_t(index - kCars)].name;
    if (index == kCount - 1) return helicopter.name;
    return {};
}

std::vector<std::string_view> phoneCarBodies() {
    std::vector<std::string_view> out;
    for (const Body& b : kBodies) out.push_back(b.name);
    return out;
}

// Scales sizes and the cabin's offset together, so proportions hold: the van at 1.2 has a body
// 2.28 wide and 5.88 long with its cabin at -0.72. An unknown name gives zero boxes, which readCar
// relies on.
prefabs::CarShape phoneCarShape(std::string_view body, float size) {
    for (const Body& b : kBodies)
        if (b.name == body)
            return {b.shape.body * size, b.shape.cabin * size, b.shape.cabinZ * size,
                    b.shape.style};
    return {Vec3(0.0f), Vec3(0.0f), 0, CarStyle::Saloon};
}

std::optional<PhoneVehicles> parsePhoneVehicles(const std::string& text, const std::string& source,
                                                std::string& error) {
    auto doc = parseJsonDocument(text, source, error);
    if (!doc) return std::nullopt;
    JsonReader r(source, error);
    if (!r.object(*doc, "", {"cars", "bikes", "helicopter"})) return std::nullopt;
    PhoneVehicles out;
    std::set<std::string> names;
    // One set serves the three lists, so a bike may not take a car's name either. insert() reports
    // false in `second` when the name is already there.
    auto unique = [&](const std::string& name, const std::string& path) {
        if (r.ok() && !names.insert(name).second)
            r.fail(JsonReader::join(path, "name"), "is used by an earlier vehicle");
    };
    if (const Json* cars = exactList(r, *doc, "cars", PhoneVehicles::kCars, "0 to 42"))
        for (size_t i = 0; r.ok() && i < cars->size(); ++i) {
            out.cars.push_back(readCar(r, (*cars)[i], at("cars", i)));
            unique(out.cars.back().name, at("cars", i));
        }
    if (const Json* bikes = exactList(r, *doc, "bikes", PhoneVehicles::kBikes, "43 to 46"))
        for (size_t i = 0; r.ok() && i < bikes->size(); ++i) {
            out.bikes.push_back(readBike(r, (*bikes)[i], at("bikes", i)));
            unique(out.bikes.back().name, at("bikes", i));
        }
    if (r.ok()) {
        if (auto it = doc->find("helicopter"); it == doc->end())
            r.fail("helicopter", "is missing");
        else
            out.helicopter = readHelicopter(r, *it, "helicopter");
        unique(out.helicopter.name, "helicopter");
    }
    // A partly filled result stays inside this function; callers get a complete catalogue or
    // nothing.
    if (!r.ok()) return std::nullopt;
    return out;
}

}  // namespace cc
