// A chip's own two timers. They serve its status and the CSM key-on; the interrupts come from the board's.
#pragma once

#include <array>
#include <cstdint>

class kelda_timer {
public:
    virtual ~kelda_timer() = default;

    /// Lets time pass. A timer that runs out more than once in it is noticed once.
    void count(int64_t microseconds);

protected:
    virtual void set_status(uint8_t bits) = 0;
    virtual void reset_status(uint8_t bits) = 0;
    virtual void timer_a() = 0;

    /// `clock` is the rate of timer A's ticks.
    void set_base(int clock);
    void set_a(uint8_t reg, uint8_t value);
    void set_b(uint8_t value);
    void set_control(uint8_t value);
    void stop_timers();

    uint8_t regtc = 0;

private:
    /// In 1/65536 microseconds, which pass 16 times slower for timer B.
    struct counter {
        int64_t period = 0;
        int64_t left = 0;  // 0 while it stands still

        bool runs_out(int64_t time);
    };

    std::array<uint8_t, 2> regta{};
    counter timera;
    counter timerb;
    int64_t timer_step = 0;
};
