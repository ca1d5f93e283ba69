/*
 * Converts between device times and ISO 8601 text with milliseconds and a UTC offset. Formatting
 * shifts the moment by the offset and writes the local clock reading followed by that offset;
 * parsing reads the local reading and takes the offset away again. The parser walks one position
 * through the text with small helpers, and any mismatch gives an empty result instead of an
 * exception.
 */
#include "platform/date_text.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

namespace cc {

namespace {

using namespace std::chrono;

// The limits are the first and last milliseconds whose year fits the four-digit field, leaving out
// year 0.
constexpr auto kEarliest = sys_days(year(1) / January / 1);
constexpr auto kLatest = sys_days(year(9999) / December / 31) + hours(23) + minutes(59) +
                         seconds(59) + milliseconds(999);

// Reads exactly `digits` decimal digits at `pos`.
bool number(std::string_view s, size_t& pos, int digits, int& out) {
    // The position moves only on success, but out may hold a partial number after a failure. Signs
    // and spaces are refused.
    if (pos + size_t(digits) > s.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = s[pos + size_t(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += size_t(digits);
    return true;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string formatDateTime(DeviceTime at, int utcOffsetSeconds) {
    const DeviceTime clamped = std::clamp(at, DeviceTime(kEarliest), DeviceTime(kLatest));
    // Offsets are whole minutes in the written form.
    const int offsetMinutes = std::clamp(utcOffsetSeconds / 60, -18 * 60, 18 * 60);
    const DeviceTime local = clamped + minutes(offsetMinutes);
    // floor rounds towards the past, so a moment before 1970 lands on its own day and the time of
    // day is never negative.
    const sys_days day = floor<days>(local);
    const year_month_day ymd(day);
    const hh_mm_ss<milliseconds> time(local - day);
    // The sign is written separately, because dividing -330 directly would give -5 and -30 and put
    // a second minus in the text.
    const int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", int(ymd.year()),
                       unsigned(ymd.month()), unsigned(ymd.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), time.subseconds().count(),
                       offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
}

std::string formatDateTime(Device& device) {
    const DeviceTime now = device.now();
    // The offset is asked for the same moment that is written, so the two agree even around a
    // clock change.
    return formatDateTime(now, device.utcOffsetSeconds(now));
}

std::optional<DeviceTime> parseDateTime(std::string_view s) {
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!number(s, pos, 4, y) || !expect(s, pos, '-') || !number(s, pos, 2, mo) ||
        !expect(s, pos, '-') || !number(s, pos, 2, d) || !expect(s, pos, 'T') ||
        !number(s, pos, 2, h) || !expect(s, pos, ':') || !number(s, pos, 2, mi) ||
        !expect(s, pos, ':') || !number(s, pos, 2, sec))
        return std::nullopt;
    int millis = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && digits < 9) {
            // Digits past the third are read but dropped, not rounded: .1239 gives 123. A tenth
            // digit stays unread and then fails the zone test.
            if (digits < 3) millis = millis * 10 + (s[pos] - '0');
            ++pos, ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Short fractions are padded to milliseconds, so .5 becomes 500.
        for (int i = digits; i < 3; ++i) millis *= 10;
    }
    int offsetMinutes = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const bool minus = s[pos++] == '-';
        int oh = 0, om = 0;
        if (!number(s, pos, 2, oh) || !expect(s, pos, ':') || !number(s, pos, 2, om) || oh > 18 ||
            om > 59)
            return std::nullopt;
        offsetMinutes = (minus ? -1 : 1) * (oh * 60 + om);
    } else {
        // A time without a zone is refused, since it would not name one moment.
        return std::nullopt;
    }
    // Trailing text is an error, and so is second 60. Month and day are left to ymd.ok(), which
    // knows month lengths and leap years, so 2023-02-29 is refused.
    if (pos != s.size() || y < 1 || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (!ymd.ok()) return std::nullopt;
    // Local time is ahead of UTC by the offset, so it is subtracted: 12:00+02:00 is 10:00 UTC.
    return DeviceTime(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(sec) +
           milliseconds(millis) - minutes(offsetMinutes);
}

}  // namespace cc
