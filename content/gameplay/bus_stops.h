#pragma once
// The bus stops along the roads (content/data/bus_stops.json): each a shelter
// on the pavement ("BusStop_0", ...) with its stopping area on the road
// ("BusStop_0/BusStopArea"), and the route line ("MapLine") from a point by
// the start ("MapLineStart") to one of the stops ("MapLineEnd"), drawn along
// the scene's navigation mesh ("NavMesh").
//
// The file holds one "area" block of tuning shared by every stop (a stop may
// override its "tolarance") and the list of "stops": where the middle of the
// stopping area is ([x, z]) and the heading of the lane it serves (degrees,
// 0 faces +Z, 90 faces +X). The shelter stands on the kerb side of the area.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

struct BusStopAreaTuning {
    Vec2 size{16.0f, 4.0f};  // m, the area's trigger: along the lane, across it
    Vec2 tolarance{1.5f, 5.0f};
    float maxSpeed = 3;
    float areaFriction = 0.004f;
    float tolaranceAreaFriction = 0.08f;
    float angleDifferenceTolarance = 15;
    bool showOnEnter = true;
    Color entercolor{0.2f, 0.9f, 0.3f, 1}, exitcolor{0.95f, 0.8f, 0.2f, 1};
    float markerEffectHeight = 0.4f;
    float markerEffectSpeed = 1;
};

struct BusStopEntry {
    Vec2 at{0.0f};
    float heading = 0;
    Vec2 tolarance{0.0f};  // the area's when left out
};

struct BusStopsCatalogue {
    BusStopAreaTuning area;
    std::vector<BusStopEntry> stops;
    // The route line: from a point to the stop of index `routeTo`; none when
    // the file has no "route".
    bool route = false;
    Vec2 routeFrom{0.0f};
    int routeTo = 0;
};

// `source` names the text in errors ("<source>: stops[1].heading ...").
bool parseBusStops(const std::string& text, const std::string& source, BusStopsCatalogue& out,
                   std::string& error);

void buildBusStops(World& w, const BusStopsCatalogue& c);

}  // namespace cc
