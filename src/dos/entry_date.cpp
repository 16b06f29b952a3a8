#include "dos/entry_date.h"

#include <algorithm>

namespace dos {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kLongestOffsetMinutes = 15 * 60;  // UTC-12:00 to UTC+14:00, and a little more

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Reads `count` digits at `at`; -1 when they are not all digits.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<EntryDate> entryDateOf(const CivilTime& t, int utcOffsetMinutes) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60 ||
        utcOffsetMinutes < -kLongestOffsetMinutes || utcOffsetMinutes > kLongestOffsetMinutes)
        return std::nullopt;
    const std::int64_t days = daysFromCivil(t.year, unsigned(t.month), unsigned(t.day));
    const std::int64_t seconds = days * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + std::min(t.second, 59);
    return EntryDate{seconds, static_cast<std::int16_t>(utcOffsetMinutes), true};
}

EntryDate entryDateOfHostTime(std::time_t seconds) {
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return {};
    const CivilTime civil{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return entryDateOf(civil, static_cast<int>(local.tm_gmtoff / 60)).value_or(EntryDate{});
}

CivilTime civilTimeOf(const EntryDate& date) {
    std::int64_t days = date.localSeconds / kSecondsPerDay;
    std::int64_t secondsOfDay = date.localSeconds % kSecondsPerDay;
    if (secondsOfDay < 0) {
        secondsOfDay += kSecondsPerDay;
        --days;
    }
    // The inverse of daysFromCivil.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    const auto year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
    return {year, int(month), int(day), int(secondsOfDay / 3600), int(secondsOfDay / 60 % 60), int(secondsOfDay % 60)};
}

// Writes `value` as `width` digits at `out`.
char* putDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
    return out + width;
}

std::string iso8601(const EntryDate& date) {
    if (!date.known) return {};
    char text[25];
    return std::string(text, putIso8601(text, date));
}

// Written by hand: a listing of a whole disc writes one for each entry.
char* putIso8601(char* out, const EntryDate& date) {
    const CivilTime t = civilTimeOf(date);
    const int offset = date.utcOffsetMinutes < 0 ? -date.utcOffsetMinutes : date.utcOffsetMinutes;
    char* at = putDigits(out, t.year, 4);
    *at++ = '-';
    at = putDigits(at, t.month, 2);
    *at++ = '-';
    at = putDigits(at, t.day, 2);
    *at++ = 'T';
    at = putDigits(at, t.hour, 2);
    *at++ = ':';
    at = putDigits(at, t.minute, 2);
    *at++ = ':';
    at = putDigits(at, t.second, 2);
    *at++ = date.utcOffsetMinutes < 0 ? '-' : '+';
    at = putDigits(at, offset / 60, 2);
    *at++ = ':';
    return putDigits(at, offset % 60, 2);
}

std::optional<EntryDate> parseIso8601(std::string_view text) {
    // 2024-05-01T12:34:56+02:00
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        (text[19] != '+' && text[19] != '-') || text[22] != ':')
        return std::nullopt;
    const CivilTime t{digitsAt(text, 0, 4), digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                      digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    const int hours = digitsAt(text, 20, 2), minutes = digitsAt(text, 23, 2);
    if (hours < 0 || minutes < 0 || minutes > 59) return std::nullopt;
    const int offset = (hours * 60 + minutes) * (text[19] == '-' ? -1 : 1);
    return entryDateOf(t, offset);
}

}  // namespace dos
