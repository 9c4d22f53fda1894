/*
 * Emulates a serial clock whose 52-bit register is reached one bit at a time through `port10_data`
 * and `calendar_data_out`. calendar_command picks the operation: shift, set, read, or the extended
 * form, whose operation stands in the register itself. A read packs the time into the register. A
 * set unpacks it and keeps only the difference from the host's clock, which later reads add again.
 */
#include "machine/calendar.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "machine/main_io.h"
#include "verbose.h"

namespace {

// Port 10h.
constexpr uint8_t COMMAND_BITS = 0x07;
constexpr uint8_t DATA_IN = 0x08;

enum { COMMAND_SHIFT = 1, COMMAND_SET = 2, COMMAND_READ = 3, COMMAND_EXTENDED = 7 };

/// The register is a time of six bytes, and a nibble for the extended command.
constexpr int REGISTER_BITS = 52;
constexpr int NIBBLE_BITS = 4;
constexpr int TIME_BITS_WITHOUT_YEAR = 40;

enum { FIELD_SECOND, FIELD_MINUTE, FIELD_HOUR, FIELD_DAY, FIELD_MONTH_WEEKDAY, FIELD_YEAR, FIELD_COMMAND };

/// The two-digit years from here on are of the 1900s.
constexpr int FIRST_YEAR = 38;

// The earliest years lie further back than an int of seconds reaches. Their offset wraps, and then seems to
// lead beyond 2070, to which the clock cannot be set.
constexpr int64_t YEAR_2070 = 3'155'760'000;
constexpr int64_t OFFSET_WRAP = int64_t{1} << 32;

// 0x59 gives 59. The digits are not checked.
int from_bcd(uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }
// The result has 64 bits because calendar_get_time shifts it left by up to 40. The value must be
// below 100.
uint64_t to_bcd(int value) { return (value / 10) << 4 | value % 10; }

void store_register(uint64_t bits) {
    for (size_t i = 0; i < calendar_reg.size(); ++i) calendar_reg[i] = bits >> (8 * i);
}

void shift(int count) {
    for (int i = 0; i < count; ++i) calendar_shift();
}

std::optional<std::tm> running_time() {
    // An offset of -2,700,000,000 is stored as 1,594,967,296. At host time 1,750,000,000 the sum
    // is 3,344,967,296, which is past YEAR_2070, and taking off OFFSET_WRAP gives the right
    // -950,000,000.
    std::time_t seconds = std::time(nullptr) + calendar_offset_sec;
    if (calendar_offset_sec > 0 && seconds >= YEAR_2070) seconds -= OFFSET_WRAP;
    const std::tm* local = std::localtime(&seconds);
    return local ? std::optional(*local) : std::nullopt;
}

std::tm stopped_time() {
    const auto& [year, month, day, weekday, hour, minute, second] = calendar_stop_time;
    return {.tm_sec = second,
            .tm_min = minute,
            .tm_hour = hour,
            .tm_mday = day,
            .tm_mon = month,
            .tm_year = year,
            .tm_wday = weekday};
}

void calendar_get_time() {
    const std::optional<std::tm> time = calendar_stop ? stopped_time() : running_time();
    // If the host cannot convert the time, the register keeps its old contents.
    if (!time) return;
    // The month is a plain binary nibble, not BCD: a Saturday in December gives 0xC6.
    const uint64_t month_weekday = (time->tm_mon + 1) << 4 | time->tm_wday;
    const uint64_t fields = to_bcd(time->tm_sec) | to_bcd(time->tm_min) << 8 | to_bcd(time->tm_hour) << 16 |
                            to_bcd(time->tm_mday) << 24 | month_weekday << 32 |
                            to_bcd((1900 + time->tm_year) % 100) << 40;
    // The time goes above the lowest nibble, so four shifts bring the seconds to the bottom. The
    // upper digit of the year lands where the extended command was.
    store_register(fields << NIBBLE_BITS);
}

void report_setting(bool with_year) {
    constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "???"};
    const auto& reg = calendar_reg;
    std::printf("Set Clock ");
    if (with_year) std::printf("%02x/", reg[FIELD_YEAR]);
    std::printf("%02d/%02x(%s) %02x:%02x:%02x\n", reg[FIELD_MONTH_WEEKDAY] >> 4, reg[FIELD_DAY],
                WEEKDAYS[reg[FIELD_MONTH_WEEKDAY] & 7], reg[FIELD_HOUR], reg[FIELD_MINUTE],
                reg[FIELD_SECOND]);
}

void calendar_set_time(bool with_year) {
    if (verbose_io) report_setting(with_year);
    const std::optional<std::tm> before = running_time();
    if (!before) return;

    const int year = from_bcd(calendar_reg[FIELD_YEAR]);
    std::tm time{};
    // Without a year, the clock stays in the one it shows now, which need not be the host's. With
    // one, 85 means 1985 and 25 becomes 125, for 2025.
    time.tm_year = !with_year ? before->tm_year : year < FIRST_YEAR ? year + 100 : year;
    // The weekday nibble is not used: mktime works it out from the date.
    time.tm_mon = (calendar_reg[FIELD_MONTH_WEEKDAY] >> 4) - 1;
    time.tm_mday = from_bcd(calendar_reg[FIELD_DAY]);
    time.tm_hour = from_bcd(calendar_reg[FIELD_HOUR]);
    time.tm_min = from_bcd(calendar_reg[FIELD_MINUTE]);
    time.tm_sec = from_bcd(calendar_reg[FIELD_SECOND]);
    time.tm_isdst = -1;  // as the host has it on that day, or a summer time would read back an hour ahead

    const std::time_t seconds = std::mktime(&time);
    // -1 is how mktime reports failure; the clock then runs on as before.
    if (seconds != -1) calendar_offset_sec = static_cast<int>(seconds - std::time(nullptr));
}

void run_extended_command() {
    // The nibble moves with every shift, so it must have arrived in the top four bits by now.
    // Other values do nothing.
    switch (calendar_reg[FIELD_COMMAND]) {
        case COMMAND_SHIFT: calendar_shift(); break;
        case COMMAND_SET: calendar_set_time(true); break;
        case COMMAND_READ: calendar_get_time(); break;
    }
}

}  // namespace

void calendar_shift() {
    // The new bit goes in just above the register, and the shift to the right brings it to bit 51
    // as bit 0 goes out.
    uint64_t bits = (port10_data & DATA_IN) ? uint64_t{1} << REGISTER_BITS : 0;
    for (size_t i = 0; i < calendar_reg.size(); ++i) bits |= uint64_t{calendar_reg[i]} << (8 * i);
    calendar_data_out = bits & 1;
    store_register(bits >> 1);
}

void calendar_command() {
    switch (port10_data & COMMAND_BITS) {
        case COMMAND_SHIFT: calendar_shift(); break;
        case COMMAND_SET:
            // Forty bits sent in lie at bits 12 to 51. Twelve more shifts bring the seconds down
            // to bit 0, where the fields are read. The year's byte then holds no year.
            shift(REGISTER_BITS - TIME_BITS_WITHOUT_YEAR);
            calendar_set_time(false);
            break;
        case COMMAND_READ:
            calendar_get_time();
            shift(NIBBLE_BITS);
            break;
        case COMMAND_EXTENDED: run_extended_command(); break;
    }
}

// With no offset the clock shows the host's time again. `calendar_stop` and its time are left
// alone.
void calendar_reset() {
    calendar_reg = {};
    calendar_data_out = 0;
    calendar_offset_sec = 0;
}
