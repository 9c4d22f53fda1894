// The switches of the diagnostic messages, one for each bit of -verbose.
#pragma once

#include <initializer_list>

inline int verbose_level = 0;

inline int verbose_proc = 0;     ///< start-up and shut-down
inline int verbose_z80 = 0;      ///< undefined instructions and interrupts
inline int verbose_io = 0;       ///< unknown ports
inline int verbose_pio = 0;      ///< the link to the disk unit
inline int verbose_fdc = 0;      ///< the disk controller
inline int verbose_wait = 0;     ///< frame pacing
inline int verbose_suspend = 0;  ///< state files
inline int verbose_snd = 0;      ///< sound

/// Hands the bits of `verbose_level` to the switches.
inline void verbose_split_level() {
    int bit = 0x01;
    for (int* flag : {&verbose_proc, &verbose_z80, &verbose_io, &verbose_pio, &verbose_fdc, &verbose_wait,
                      &verbose_suspend, &verbose_snd}) {
        *flag = verbose_level & bit;
        bit <<= 1;
    }
}
