#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace cc {

// Starts argv[0] (looked up on PATH) with exactly these arguments, without a shell, and does not
// wait for it; the child is reaped in the background. False when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

using ProcessSpawner = std::function<bool(const std::vector<std::string>& argv)>;

std::unique_ptr<Device> makeLinuxDevice(ProcessSpawner spawner);

// True for an address the browser may open: "http://" or "https://" (any letter case) followed
// by at least one character.
bool isWebURL(std::string_view url);

// Interfaces other than loopback that carry a default route, from the text of /proc/net/route
// (IPv4) or /proc/net/ipv6_route (IPv6). Each is listed once.
std::vector<std::string> defaultRouteInterfaces(std::string_view procNetRoute);
std::vector<std::string> defaultRouteInterfacesIPv6(std::string_view procNetIPv6Route);

// How an interface reaches the internet, judged by its kernel name: modems (wwan*, ppp*, rmnet*)
// are the carrier network, everything else the local network.
Device::NetworkReachability reachabilityOfInterface(std::string_view name);

}  // namespace cc
