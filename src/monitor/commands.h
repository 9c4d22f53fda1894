// The monitor's commands, by the module that holds them. Each starts at its first argument; see
// "monitor/argument.h".
#pragma once

// cpu_commands.cpp
void monitor_cmd_go();
void monitor_cmd_trace();
void monitor_cmd_step();
void monitor_cmd_S();
void monitor_cmd_reset();
void monitor_cmd_reg();
void monitor_cmd_disasm();
void monitor_forget_disasm_positions();

// break_commands.cpp
void monitor_cmd_break();
void monitor_cmd_fbreak();

// memory_commands.cpp
void monitor_cmd_read();
void monitor_cmd_write();
void monitor_cmd_dump();
void monitor_cmd_dumpext();
void monitor_cmd_fill();
void monitor_cmd_move();
void monitor_cmd_search();
void monitor_cmd_in();
void monitor_cmd_out();
void monitor_cmd_loadmem();
void monitor_cmd_savemem();
void monitor_forget_dump_positions();

// variable_commands.cpp
void monitor_cmd_set();
void monitor_cmd_show();

// screen_commands.cpp
void monitor_cmd_redraw();
void monitor_cmd_resize();
void monitor_cmd_snapshot();
void monitor_cmd_textscr();

// font_commands.cpp
void monitor_cmd_loadfont();
void monitor_cmd_savefont();

// disk_commands.cpp
void monitor_cmd_drive();
void monitor_cmd_file();

// media_commands.cpp
void monitor_cmd_statesave();
void monitor_cmd_stateload();
void monitor_cmd_tapeload();
void monitor_cmd_tapesave();
void monitor_cmd_printer();
void monitor_cmd_serialin();
void monitor_cmd_serialout();

// basic_commands.cpp
void monitor_cmd_loadbas();
void monitor_cmd_savebas();
