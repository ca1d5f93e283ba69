// Ad, consent and analytics conditions for scripts, over the simulated SDKs.
#include <charconv>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "platform/analytics.h"
#include "platform/platform_services.h"
#include "runtime/ads/simulated_ads_sdk.h"
#include "runtime/ads/simulated_consent_sdk.h"
#include "runtime/ads/simulated_second_analytics.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

// One frame of 1/60 s either way: script waits land on frame boundaries.
constexpr double kTimeTolerance = 1.5 / 60.0;
// Absolute, not relative: it absorbs the rounding of decimal fractions, so 0.1 + 0.2 still equals
// 0.3 here.
constexpr double kValueTolerance = 1e-9;

bool parseNumber(const std::string& s, double& out) {
    return parseFinite(s, out);
}

// The whole word must be a number, so "", "3x" and "+3" are refused, as is a value too large for
// int. "-1" parses and is then turned down by the last test, with `out` already written; use `out`
// only when this returns true.
bool parseCount(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

// Finds the service held by the given PlatformServices member and returns it only if it is the
// simulated kind. Missing services, an empty member and a different implementation all end in null
// with `error` filled, so a caller can return `error` as it is. On success `error` is left alone.
template <class T, class Member>
T* simulated(Console& c, Member member, const char* what, CommandResult& error) {
    PlatformServices* services = PlatformServices::of(c.world());
    T* sim = services ? dynamic_cast<T*>((services->*member).get()) : nullptr;
    if (!sim) error = CommandResult::bad(std::string("no simulated ") + what + " in this run");
    return sim;
}

SimulatedAdsSdk* ads(Console& c, CommandResult& error) {
    return simulated<SimulatedAdsSdk>(c, &PlatformServices::ads, "ad SDK", error);
}
SimulatedConsentSdk* consent(Console& c, CommandResult& error) {
    return simulated<SimulatedConsentSdk>(c, &PlatformServices::consent, "consent SDK", error);
}
SimulatedSecondAnalytics* second(Console& c, CommandResult& error) {
    return simulated<SimulatedSecondAnalytics>(c, &PlatformServices::secondAnalytics,
                                               "second analytics service", error);
}

// Dereferences the services without a check. Call it only after ads() has returned an SDK, which
// proves that they exist; adsCommand and expectAds both do so.
const std::string& rewardedUnit(Console& c) {
    return PlatformServices::of(c.world())->settings.rewardedAdUnitId;
}

constexpr const char* kAdsUsage =
    "ads fill on|off|RATE | ads next reward|close|fail | ads network NAME | ads revenue VALUE | "
    "ads delay SECONDS | ads length SECONDS | ads status";

// Each branch tests the subcommand together with its argument count, so a known word with too many
// or too few arguments falls through to the general usage line. Settings are changed through a
// reference into the SDK, with no separate apply step.
CommandResult adsCommand(Console& c, const CommandLine& l) {
    CommandResult error;
    SimulatedAdsSdk* sdk = ads(c, error);
    if (!sdk) return error;
    SimulatedAdsSettings& s = sdk->settings();
    const std::string what = l.args.empty() ? "" : l.args[0];
    // A single argument arrives without its quotes. With more, rest() gives the raw text, which
    // only the network branch accepts.
    const std::string value = l.args.size() >= 2 ? l.rest(1) : "";
    double number = 0;
    if (what == "fill" && l.args.size() == 2) {
        if (value == "on") return s.fillRate = 1, CommandResult::ok();
        if (value == "off") return s.fillRate = 0, CommandResult::ok();
        // The range test keeps fillRate a probability: 0.25 passes and 1.5 gets the usage message.
        // NaN and infinity already fail in parseNumber.
        if (parseNumber(value, number) && number >= 0 && number <= 1)
            return s.fillRate = number, CommandResult::ok();
        return CommandResult::bad("usage: ads fill on|off|RATE (RATE from 0 to 1)");
    }
    if (what == "next" && l.args.size() == 2) {
        const auto outcome = parseAdOutcome(value);
        if (!outcome) return CommandResult::bad("usage: ads next reward|close|fail");
        sdk->setNextOutcome(*outcome);
        return CommandResult::ok();
    }
    // Replaces the whole list with this one name, so earlier networks are gone. Both `ads network
    // My Net` and the quoted form store My Net.
    if (what == "network" && !value.empty()) {
        // The whole rest of the line, so a quoted name keeps its spaces.
        s.networks = {value};
        return CommandResult::ok();
    }
    if (what == "revenue" && l.args.size() == 2) {
        if (!parseNumber(value, number) || number < 0)
            return CommandResult::bad("usage: ads revenue VALUE (US dollars, 0 or more)");
        s.revenue = number;
        return CommandResult::ok();
    }
    // The two commands share one check and differ only in the field they set. Zero is allowed for
    // either.
    if ((what == "delay" || what == "length") && l.args.size() == 2) {
        if (!parseNumber(value, number) || number < 0)
            return CommandResult::bad("usage: ads " + what + " SECONDS");
        (what == "delay" ? s.loadDelay : s.showSeconds) = number;
        return CommandResult::ok();
    }
    // Changes nothing, so it can stand anywhere in a script. An empty network list prints as an
    // empty name, because front() on an empty list is undefined.
    if (what == "status" && l.args.size() == 1) {
        c.out() << fmt::format(
                       "ads: unit {} {}, fill {}, loads {}, shows {}, network \"{}\", revenue {}",
                       rewardedUnit(c), sdk->state(rewardedUnit(c)), s.fillRate,
                       sdk->count(SimulatedAdsSdk::Kind::Load),
                       sdk->count(SimulatedAdsSdk::Kind::Show),
                       s.networks.empty() ? "" : s.networks.front(), s.revenue)
                << std::endl;
        return CommandResult::ok();
    }
    return CommandResult::bad(std::string("usage: ") + kAdsUsage);
}

// parseCount refuses negatives and the last test refuses anything above 3, so the cast below gets
// only the four values the usage line names. A new status needs both the limit and the text
// changed.
CommandResult consentCommand(Console& c, const CommandLine& l) {
    CommandResult error;
    SimulatedConsentSdk* sdk = consent(c, error);
    if (!sdk) return error;
    int status = 0;
    if (l.args.size() != 1 || !parseCount(l.args[0], status) || status > 3)
        return CommandResult::bad(
            "usage: consent STATUS (0 unknown, 1 not required, 2 required, 3 obtained)");
    sdk->settings().status = ConsentStatus(status);
    return CommandResult::ok();
}

// ---- expectations ----------------------------------------------------------

CommandResult compareCount(const std::string& what, int got, const std::string& wanted) {
    int want = 0;
    // A wanted count that cannot be read is a bad script line, while a different count is a failed
    // expectation. Console::run keeps the two apart in its return value, 2 against 1.
    if (!parseCount(wanted, want)) return CommandResult::bad("not a count: " + wanted);
    if (got == want) return CommandResult::ok();
    return CommandResult::failed(fmt::format("expected {} {}, got {}", what, want, got));
}

CommandResult expectAds(Console& c, const CommandLine& l) {
    CommandResult error;
    SimulatedAdsSdk* sdk = ads(c, error);
    if (!sdk) return error;
    const std::string what = l.args.empty() ? "" : l.args[0];
    const std::string& unit = rewardedUnit(c);
    // Only the literal words true and false are taken, so `l.args[1] == "true"` is enough to read
    // the wanted value below.
    if (what == "ready" && l.args.size() == 2 && (l.args[1] == "true" || l.args[1] == "false")) {
        const bool got = sdk->isRewardedAdReady(unit);
        if (got == (l.args[1] == "true")) return CommandResult::ok();
        return CommandResult::failed("expected ads ready " + l.args[1] + ", got " +
                                     (got ? "true" : "false") + " (" + sdk->state(unit) + ")");
    }
    if (what == "loads" && l.args.size() == 2)
        return compareCount("ads loads", sdk->count(SimulatedAdsSdk::Kind::Load), l.args[1]);
    if (what == "shows" && l.args.size() == 2)
        return compareCount("ads shows", sdk->count(SimulatedAdsSdk::Kind::Show), l.args[1]);
    if (what == "consent-dialogs" && l.args.size() == 2)
        return compareCount("ads consent-dialogs", sdk->consentDialogs(), l.args[1]);
    // Compares the wanted delays with the first ones recorded, in order; later delays are ignored.
    // Wanting 2 4 passes against 2.01 3.98 8, but fails against a lone 2 since the second retry
    // has not been recorded.
    if (what == "retry-delays" && l.args.size() >= 2) {
        std::vector<double> want;
        for (size_t i = 1; i < l.args.size(); ++i) {
            double d = 0;
            // One unreadable number rejects the line before any comparison, so a typing error is
            // not reported as a failed expectation.
            if (!parseNumber(l.args[i], d)) return CommandResult::bad("not seconds: " + l.args[i]);
            want.push_back(d);
        }
        const std::vector<double> got = sdk->retryDelays(unit);
        // The size test has to come first: it keeps got[i] inside the list in the loop below.
        bool same = got.size() >= want.size();
        for (size_t i = 0; same && i < want.size(); ++i)
            same = std::abs(got[i] - want[i]) <= kTimeTolerance;
        if (same) return CommandResult::ok();
        std::string seen;
        for (double d : got) seen += fmt::format("{}{:.2f}", seen.empty() ? "" : " ", d);
        return CommandResult::failed(fmt::format("expected ads retry-delays {}, got {}", l.rest(1),
                                                 seen.empty() ? "none" : seen));
    }
    return CommandResult::bad(
        "usage: expect ads ready true|false | loads N | shows N | consent-dialogs N | "
        "retry-delays SECONDS...");
}

// The events since the previous check hold NAME... one right after another.
CommandResult expectEvents(Console& c, const CommandLine& l) {
    // Usage and recorder are checked before takeSince, so a malformed line takes no events from
    // the recorder.
    if (l.args.empty()) return CommandResult::bad("usage: expect events NAME...");
    if (!c.events()) return CommandResult::bad("no event recorder in this run");
    const auto events = c.events()->takeSince();
    // Tries the wanted names at each starting place. For B C in A B C, start 0 fails and start 1
    // matches, while A C fails because the names must be neighbours. The sum in the condition also
    // covers fewer events than names, where an unsigned subtraction would wrap round.
    for (size_t start = 0; start + l.args.size() <= events.size(); ++start) {
        bool match = true;
        for (size_t i = 0; match && i < l.args.size(); ++i)
            match = events[start + i].name == l.args[i];
        if (match) return CommandResult::ok();
    }
    std::string seen;
    for (auto& e : events) seen += (seen.empty() ? "" : ", ") + e.name;
    return CommandResult::failed("expected events " + l.rest(0) + " in a row, got " +
                                 (seen.empty() ? "none" : seen));
}

// The last "ad_impression" sent: its source network and value.
CommandResult expectImpression(Console& c, const CommandLine& l) {
    double want = 0;
    if (l.args.size() != 2 || !parseNumber(l.args[1], want))
        return CommandResult::bad("usage: expect impression SOURCE VALUE");
    if (!c.events()) return CommandResult::bad("no event recorder in this run");
    const auto& events = c.events()->events();
    // Walks back from the newest event, and the first ad_impression met decides the result. An
    // older one that would have matched is not considered.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->name != "ad_impression") continue;
        std::string source = "(none)";
        // A missing value, or one not stored as a double, stays NaN. Every comparison with NaN is
        // false, so such an impression fails even when its source matches, and the message shows
        // what was absent.
        double value = NAN;
        for (const auto& p : it->params) {
            if (p.name == "ad_source" && std::holds_alternative<std::string>(p.value))
                source = std::get<std::string>(p.value);
            if (p.name == "value" && std::holds_alternative<double>(p.value))
                value = std::get<double>(p.value);
        }
        if (source == l.args[0] && std::abs(value - want) <= kValueTolerance)
            return CommandResult::ok();
        return CommandResult::failed(fmt::format("expected impression \"{}\" {}, got \"{}\" {}",
                                                 l.args[0], want, source, value));
    }
    return CommandResult::failed("expected impression " + l.rest(0) + ", got none");
}

// Counts every record the second service holds, not just those since an earlier check.
CommandResult expectImpressionRecords(Console& c, const CommandLine& l) {
    CommandResult error;
    SimulatedSecondAnalytics* sdk = second(c, error);
    if (!sdk) return error;
    if (l.args.size() != 1) return CommandResult::bad("usage: expect impression-records N");
    return compareCount("impression-records", int(sdk->records().size()), l.args[0]);
}

// The last record sent to the second service: its network and eCPM.
CommandResult expectImpressionRecord(Console& c, const CommandLine& l) {
    CommandResult error;
    SimulatedSecondAnalytics* sdk = second(c, error);
    if (!sdk) return error;
    double want = 0;
    if (l.args.size() != 2 || !parseNumber(l.args[1], want))
        return CommandResult::bad("usage: expect impression-record NETWORK ECPM");
    // Must come before back(), which is undefined on an empty list.
    if (sdk->records().empty())
        return CommandResult::failed("expected impression-record " + l.rest(0) + ", got none");
    const AdImpressionRecord& r = sdk->records().back();
    // An eCPM is revenue per thousand impressions, so rounding in the single value grows a
    // thousandfold too; the tolerance becomes 1e-6.
    if (r.ad_platform == l.args[0] && std::abs(r.ad_ecpm - want) <= kValueTolerance * 1000)
        return CommandResult::ok();
    return CommandResult::failed(fmt::format("expected impression-record \"{}\" {}, got \"{}\" {}",
                                             l.args[0], want, r.ad_platform, r.ad_ecpm));
}

// Loaded and shown forms are separate counts, so a script can check that a form was fetched
// without being displayed.
CommandResult expectConsent(Console& c, const CommandLine& l) {
    CommandResult error;
    SimulatedConsentSdk* sdk = consent(c, error);
    if (!sdk) return error;
    if (l.args.size() == 2 && l.args[0] == "forms-shown")
        return compareCount("consent forms-shown", sdk->formsShown(), l.args[1]);
    if (l.args.size() == 2 && l.args[0] == "forms-loaded")
        return compareCount("consent forms-loaded", sdk->formsLoaded(), l.args[1]);
    return CommandResult::bad("usage: expect consent forms-shown N | forms-loaded N");
}

}  // namespace

// Commands and expectations live in separate tables, which lets both use the names ads and
// consent. `ads fill on` reaches adsCommand, while `expect ads loads 1` reaches expectAds with the
// arguments loads and 1.
void registerAdsCommands(Console& c) {
    c.registerCommand("ads", kAdsUsage, adsCommand);
    c.registerCommand("consent",
                      "consent STATUS (0 unknown, 1 not required, 2 required, 3 obtained)",
                      consentCommand);
    c.registerExpectation("ads",
                          "expect ads ready true|false | loads N | shows N | consent-dialogs N | "
                          "retry-delays SECONDS...",
                          expectAds);
    c.registerExpectation("events", "expect events NAME... (in a row, since the previous check)",
                          expectEvents);
    c.registerExpectation("impression", "expect impression SOURCE VALUE (the last ad_impression)",
                          expectImpression);
    c.registerExpectation("impression-records", "expect impression-records N",
                          expectImpressionRecords);
    c.registerExpectation("impression-record",
                          "expect impression-record NETWORK ECPM (the last record)",
                          expectImpressionRecord);
    c.registerExpectation("consent", "expect consent forms-shown N | forms-loaded N",
                          expectConsent);
}

}  // namespace cc
