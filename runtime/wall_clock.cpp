/*
 * Tells a world's calendar time in whole seconds and converts such times to and from one fixed UTC
 * text form. The clock either stands at a set time or follows the system clock plus an offset;
 * set() picks the mode and advance() shifts whichever value now() is using. The text functions
 * keep no state.
 */
#include "platform/wall_clock.h"

#include <cstdio>
#include <ctime>

#include "platform/engine.h"

namespace cc {

namespace {

WallTime systemNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace

WallClock& WallClock::of(World& world) {
    return world.service<WallClock>();
}

WallTime WallClock::now() const {
    return frozen_ ? fixed_ : systemNow() + offset_;
}

void WallClock::advance(std::chrono::seconds seconds) {
    if (frozen_)
        fixed_ += seconds;
    else
        offset_ += seconds;
}

void WallClock::set(WallTime t, bool frozen) {
    frozen_ = frozen;
    fixed_ = t;
    // A running clock reads t at this moment and goes on from there.
    offset_ = t - systemNow();
}

std::string isoText(WallTime t) {
    using namespace std::chrono;
    // Rounds down before 1970 too, so t - day stays within 0 to 86399 seconds: one second before
    // the epoch gives 1969-12-31T23:59:59Z.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<std::chrono::seconds> hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return buf;
}

std::optional<WallTime> parseIsoText(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    // Takes digits only, so a sign or space inside a field fails the parse.
    auto digits = [&](size_t at, size_t n, int& out) {
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (!digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, d) || !digits(11, 2, h) ||
        !digits(14, 2, mi) || !digits(17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    // ok() refuses days the month lacks, such as 2023-02-29; a leap second written as 60 is
    // refused too.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) +
           std::chrono::seconds(s);
}

}  // namespace cc
