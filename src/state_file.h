// Saving and loading the whole machine, in the file named by `file_state`.
#pragma once

inline int resume_flag = 0;        ///< start from the state file
inline int resume_force = 0;       ///< even when another version wrote it
inline int resume_file_given = 0;  ///< the user chose its name

/// Gives `file_state` its standard name, unless the user chose one.
void stateload_init();

[[nodiscard]] bool statesave_file();

/// Only sets the devices' variables, and leaves them mixed on failure. See `run_stateload`.
[[nodiscard]] bool stateload_file();

/// Whether the file opens and has a valid header.
[[nodiscard]] bool stateload_check_file();
