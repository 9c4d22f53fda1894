// What "help <command>" prints. A "%d" stands for the highest image number.
#pragma once

// Constants like these are local to each source file that includes them, so the header may be
// included in several without clashing definitions. This text belongs to "help" and "?". Given a
// name, monitor_cmd_help() prints one of these texts; without one it lists the summaries of the
// command table.
constexpr const char* USAGE_HELP =
    "  help [<cmd>]\n"
    "    print help\n"
    "    <cmd> ... command for help\n"
    "              [omit]... print short help for all commands.\n";

// Shared by "menu" and "m". The function merely requests MODE_MENU, so the prompt loop ends after
// it has returned. Further words on the line are not looked at.
constexpr const char* USAGE_MENU =
    "  menu\n"
    "    enter menu-mode.\n";

// Shared by "quit" and "q". It requests the same mode as the end of input at the prompt.
constexpr const char* USAGE_QUIT =
    "  quit\n"
    "    quit VELMORA.\n";

// Shared by "go" and "g".
constexpr const char* USAGE_GO =
    "  go\n"
    "    execute MAIN and|or SUB program\n";

// Shared by "trace" and "t". The line for "change" begins with a tab and lines up with its
// neighbours where tab stops are four columns apart.
constexpr const char* USAGE_TRACE =
    "  trace [#<steps>|<steps>|change]\n"
    "    execute MAIN ane|or SUB program specityes times\n"
    "    [all omit]        ... trace some steps (previous steps)\n"
    "    #<steps>, <steps> ... step counts of trace  ( you can omit '#' )\n"
    "\tchange            ... trace while change CPU job. ( main<->sub )\n"
    "                          this is work under condition -cpu 0 or -cpu 1\n";

// Shared by "step" and "s". Break point #10 is named here and in USAGE_BREAK, so both texts have
// to change if another number is used.
constexpr const char* USAGE_STEP =
    "  step [call][jp][rep]\n"
    "    execute MAIN and|or SUB program 1 time\n"
    "    [all omit] ... execute 1 step\n"
    "    call       ... not trace CALL instruction\n"
    "    jp         ... not trace DJNZ instruction\n"
    "    rep        ... not trace LD*R/CP*R/IN*R/OT*R instruction\n"
    "    CAUTION)\n"
    "         call/jp/rep are work under condition -cpu 0 or -cpu 1\n"
    "         call/jp/rep are use break-point #10.\n";

// Shown for the capital letter alone; "help s" leads to USAGE_STEP.
constexpr const char* USAGE_STEP_ALL =
    "  S\n"
    "    mean 'step all'   (see. step)\n";

// The caution about #10 belongs to the options of "step" that use this number. The line for the
// address begins with a tab, as in USAGE_TRACE.
constexpr const char* USAGE_BREAK =
    "  break [<cpu>] [<action>] <addr|port> [#<No>]\n"
    "  break [<cpu>] CLEAR [#<No>]\n"
    "  break\n"
    "    set break point\n"
    "    [all omit]  ... show all break points\n"
    "    <cpu>       ... CPU select MAIN|SUB\n"
    "                    [omit]... select MAIN\n"
    "    <action>    ... set action of conditon PC|READ|WRITE|IN|OUT or CLEAR\n"
    "                    PC    ... break if PC reach addr\n"
    "                    READ  ... break if data is read\n"
    "                    WRITE ... break if data is written\n"
    "                    IN    ... break if data is input\n"
    "                    OUT   ... break if data is output\n"
    "                    CLEAR ... clear all break point\n"
    "                    [omit]... select PC\n"
    "\t<addr|port> ... specify address or port\n"
    "                    if <action> is CLEAR, this argument is invalid\n"
    "    #<No>       ... number of break point. (#1..#10)\n"
    "                    #0    ... all break point when <action> is CLEAR\n"
    "                    [omit]... select #1\n"
    "                    CAUTION).. #10 is used by system\n";

// The same list of banks is written out for "write", "dump", "fill", "move", "search", "loadmem"
// and "savemem", so a new bank has to be added to all of them. An omitted bank becomes
// KEYWORD_MAIN in take_bank().
constexpr const char* USAGE_READ =
    "  read [<bank>] <addr>\n"
    "    read memory.\n"
    "    <bank> ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "               [omit]... current memory bank of MAIN.\n"
    "    <addr> ... specify address\n";

// Changes one byte: the number is reduced to its low eight bits. For a whole range there is
// "fill".
constexpr const char* USAGE_WRITE =
    "  write [<bank>] <addr> <data>\n"
    "    write memory.\n"
    "    <bank> ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "               [omit]... current memory bank of MAIN.\n"
    "    <addr> ... specify address\n"
    "    <data> ... write data\n";

// The command also works with no words at all: it goes on where the last dump of this stay ended,
// in the same bank, and is refused if there was none. With an address but no bank it uses the bank
// dumped last, which is MAIN after entering the monitor.
constexpr const char* USAGE_DUMP =
    "  dump [<bank>] <start-addr> [<end-addr>]\n"
    "  dump [<bank>] <start-addr> [#<size>]\n"
    "    dump memory.\n"
    "    <bank>       ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "                     [omit]... current memory bank of MAIN.\n"
    "    <start-addr> ... dump start address\n"
    "    <end-addr>   ... dump end address\n"
    "                     [omit]... <start-address>+256\n"
    "    #<size>      ... dump size\n"
    "                     [omit]... 256 byte\n";

// Bank and board are remembered, so a later line without them stays on the same board. The command
// checks the board against extram_cards, the number actually fitted. Unlike "dump", it refuses a
// size that runs past the end of the bank.
constexpr const char* USAGE_DUMPEXT =
    "  dumpext [<bank>] [#<board>] <start-addr> [<end-addr>]\n"
    "  dumpext [<bank>] [#<board>] <start-addr> [#<size>]\n"
    "    dump external ram memory.\n"
    "    <bank>       ... memory bank EXT0|EXT1|EXT2|EXT3\n"
    "                     [omit]... current memory bank of EXT0.\n"
    "    #<board>     ... board number (1..16).\n"
    "                     [omit]... board #1.\n"
    "    <start-addr> ... dump start address(0x0000..0x7fff)\n"
    "    <end-addr>   ... dump end address(0x0000..0x7fff)\n"
    "                     [omit]... <start-address>+256\n"
    "    #<size>      ... dump size\n"
    "                     [omit]... 256 byte\n";

// Both forms can describe the same range: 8000h to 80FFh, or 8000h with a size of 100h, fill 256
// bytes. If the end lies before the start, nothing is written.
constexpr const char* USAGE_FILL =
    "  fill [<bank>] <start-addr> <end-addr> <value>\n"
    "  fill [<bank>] <start-addr> #<size>    <value>\n"
    "    fill memory by specify value. \n"
    "    <bank>       ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "                     [omit]... current memory bank of MAIN.\n"
    "    <start-addr> ... fill start address\n"
    "    <end-addr>   ... fill end address\n"
    "    #<size>      ... fill size\n"
    "    <value>      ... fill value\n";

// The target needs no end, as it takes the size of the source. It may overlap the source: moving
// 1000h-1003h to 1002h begins with the byte at 1003h, which goes to 1005h.
constexpr const char* USAGE_MOVE =
    "  move [<src-bank>] <src-addr> <end-addr> [<dist-bank>] <dist-addr>\n"
    "  move [<src-bank>] <src-addr> #<size>    [<dist-bank>] <dist-addr>\n"
    "    move memory. \n"
    "    <src-bank>  ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "                    [omit]... current memory bank of MAIN.\n"
    "    <src-addr>  ... move source start address\n"
    "    <end-addr>  ... move source end   address\n"
    "    #<size>     ... move size\n"
    "    <dist-bank> ... memory bank\n"
    "                    [omit]... same as <src-bank>\n"
    "    <dist-addr> ... move distination address\n";

// A value alone searches the last range again, but a range needs a value before it. The range is
// read as in "fill", so a '#' size is accepted in place of the end address. Value and range
// outlast a stay in the monitor, unlike the positions of "dump".
constexpr const char* USAGE_SEARCH =
    "  search [<value> [[<bank>] <start-addr> <end-addr>]]\n"
    "    search memory. \n"
    "    <value>      ... search value\n"
    "    <bank>       ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "                     [omit]... current memory bank of MAIN.\n"
    "    <start-addr> ... search start address\n"
    "    <end-addr>   ... search end address\n"
    "    [omit-all]   ... search previous value\n";

// The byte that was read is shown in hexadecimal and binary. SUB goes through sub_in(), MAIN
// through main_io_in().
constexpr const char* USAGE_IN =
    "  in [<cpu>] <port>\n"
    "    input I/O port.\n"
    "    <cpu>  ... CPU select MAIN|SUB\n"
    "               [omit]... select MAIN\n"
    "    <port> ... in port address\n";

// The data is reduced to eight bits. The message repeats the byte that was sent, after the output
// has been done; the port is not read back.
constexpr const char* USAGE_OUT =
    "  out [<cpu>] <port> <data>\n"
    "    output I/O port.\n"
    "    <cpu>  ... CPU select MAIN|SUB\n"
    "               [omit]... select MAIN\n"
    "    <port> ... out port address\n"
    "    <data> ... output data\n";

// Here the bank must be given, unlike in "read" or "dump". If the file is shorter than the given
// size, the bytes it has are loaded and a warning follows; bytes of a longer file beyond the size
// are ignored.
constexpr const char* USAGE_LOADMEM =
    "  loadmem <filename> <bank> <start-addr> [<end-addr>]\n"
    "  loadmem <filename> <bank> <start-addr> [#<size>]\n"
    "    load memory from binary file.\n"
    "    <filename>   ... binary filename.\n"
    "    <bank>       ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "    <start-addr> ... load start addr\n"
    "    <end-addr>   ... load end addr\n"
    "    #<size>      ... load size\n"
    "                     [omit] set filesize as binary size\n";

// Unlike in "loadmem", the end or size must be given, since there is no file whose length could
// stand in for it. The size printed at the end counts the bytes written, which may be fewer than
// requested.
constexpr const char* USAGE_SAVEMEM =
    "  savemem <filename> <bank> <start-addr> <end-addr>\n"
    "  savemem <filename> <bank> <start-addr> #<size>\n"
    "    save memory image to file.\n"
    "    <filename>   ... filename.\n"
    "    <bank>       ... memory bank ROM|RAM|N|EXT0|EXT1|EXT2|EXT3|B|R|G|HIGH|SUB\n"
    "    <start-addr> ... save start addr\n"
    "    <end-addr>   ... save end addr\n"
    "    #<size>      ... save size\n";

// The line for the mode begins with a tab and lines up with the one for the switches where tab
// stops are four columns apart.
constexpr const char* USAGE_RESET =
    "  reset [<mode>] [<dipsw>]\n"
    "    reset PC8800 and execute from address 0000H.\n"
    "\t<mode>  ... BASIC mode N|V1S|V1H|V2\n"
    "                [omit] select current BASIC mode\n"
    "    <dipsw> ... dip-switch setting \n"
    "                [omit] select current dip-switch setting\n";

// The names with an apostrophe are the alternate registers of the Z80, which its instructions EX
// AF,AF' and EXX swap with the main set.
constexpr const char* USAGE_REG =
    "  reg [[<cpu>] [<name> <value>]]\n"
    "    show & set register.\n"
    "    [all omit] ... show all register (MAIN and|or SUB).\n"
    "    <cpu>      ... CPU select MAIN|SUB\n"
    "                   [omit]... select MAIN\n"
    "    <name>     ... specity register name.\n"
    "                   AF|BC|DE|HL|AF'|BC'|DE'|HL'|IX|IY|SP|PC|I|R|IFF|IM\n"
    "    <value>    ... set value\n"
    "                   [omit]... show value of register\n";

// Steps are instructions, not bytes. As Z80 instructions differ in length, 16 steps do not cover a
// fixed range of addresses.
constexpr const char* USAGE_DISASM =
    "  disasm [[<cpu>] [<start-addr>][#<steps>]]\n"
    "    disassemble.\n"
    "    [all omit]   ... disasmble 16 steps from MAIN CPU PC address.\n"
    "    <cpu>        ... CPU select MAIN|SUB\n"
    "                     [omit]... select MAIN\n"
    "    <start-addr> ... disassemble start address\n"
    "                     [omit]... reg PC address\n"
    "    #<steps>     ... disassemble steps\n"
    "                     [omit]... 16 steps\n";

// Of this pair of texts, only this one has a <value> in its syntax; USAGE_SHOW stops at the name.
constexpr const char* USAGE_SET =
    "  set [[<variabe-name> [<value>]]]\n"
    "    show & set variables.\n"
    "    [all omit]     ... show all variable.\n"
    "    <variabe-name> ... specify variable name.\n"
    "    <value>        ... set value\n"
    "                       [omit]... show value of variable\n";

// Whole devices such as the palette or the CRTC are printed by the functions in listings.h, which
// serve "set" as well.
constexpr const char* USAGE_SHOW =
    "  show [<variabe-name>]\n"
    "    show variables.\n"
    "    [all omit]     ... show all variable.\n"
    "    <variabe-name> ... specify variable name.\n";

// The screen is also redrawn on each entry to the monitor, through the same call to
// screen_force_redraw().
constexpr const char* USAGE_REDRAW =
    "  redraw\n"
    "    redraw VELMORA screen.\n";

// The first three keywords set screen_size, the other two the separate flag use_fullscreen. FULL
// and FULLSCREEN are thus independent of each other.
constexpr const char* USAGE_RESIZE =
    "  resize [<screen-size>]\n"
    "    resize screen.\n"
    "    <screen_size> ... screen size FULL|HALF|DOUBLE|FULLSCREEN|WINDOW\n"
    "                      [omit]... change screen size HALF,FULL,DOUBLE...\n";

// One of the two texts with a "%d", which print_usage() fills with D88_MAX_IMAGES. It passes no
// second argument, so another conversion here would have nothing to print.
constexpr const char* USAGE_DRIVE =
    "  drive\n"
    "  drive show\n"
    "  drive empty [<drive_no>]\n"
    "  drive eject [<drive_no>]\n"
    "  drive set <drive_no> <filename> [<image_no>]\n"
    "    Show drive information, Eject Disk, Set Disk.\n"
    "      drive [show] ... Show now drive information.\n"
    "      drive empty  ... Set/Unset drive <drive_no> empty.\n"
    "      drive eject  ... Eject disk from drive <drive_no>\n"
    "                       <drive_no> omit, eject all disk.\n"
    "      drive set    ... Eject disk and insert new disk\n"
    "        <drive_no> ... 1 | 2  mean  DRIVE 1: | DRIVE 2:\n"
    "        <filename> ... if filename is '-' , disk not change\n"
    "        <image_no> ... image number (1..%d max)\n"
    "                       <image_no> omit, set image number 1.\n";

// The "%d" gets the same value as in USAGE_DRIVE, so both texts follow D88_MAX_IMAGES without an
// edit.
constexpr const char* USAGE_FILE =
    "  file show <filename>\n"
    "  file create <filename>\n"
    "  file protect <filename> <image_no>\n"
    "  file unprotect <filename> <image_no>\n"
    "  file format <filename> <image_no>\n"
    "  file unformat <filename> <image_no>\n"
    "  file rename <filename> <image_no> <image_name>\n"
    "    Disk image file utility.\n"
    "      file show      ... Show file information.\n"
    "      file create    ... Create / Append blank disk image in file.\n"
    "      file protect   ... Set protect.\n"
    "      file unprotect ... Unset protect.\n"
    "      file format    ... format image by N88DISK-BASIC DATA DISK format.\n"
    "      file unformat  ... Unformat image.\n"
    "      file rename    ... Rename disk image.\n"
    "        <filename>   ... filename\n"
    "        <image_no>   ... image number (1..%d max)\n"
    "        <image_name> ... image name (MAX 16chars)\n";

// The default is the current content of file_state, which is replaced by each name that
// "statesave" or "stateload" accepts.
constexpr const char* USAGE_STATESAVE =
    "  statesave [<filename>]\n"
    "    statesave VELMORA\n"
    "    <filename> ... specify state-file filename.\n"
    "                   omit, default filename\n";

// A name given here also becomes the default of "statesave", so a bare "statesave" afterwards
// writes to the file that was loaded. A successful load requests EXEC_GO, so no "go" has to
// follow.
constexpr const char* USAGE_STATELOAD =
    "  stateload [<filename>]\n"
    "    stateload VELMORA\n"
    "    <filename> ... specify state-file filename.\n"
    "                   omit, default filename\n";

// Takes no file name, and the command itself prints a message only if snapshot_save() fails.
constexpr const char* USAGE_SNAPSHOT =
    "  snapshot\n"
    "    save screen snapshot\n";

// Format and type are numbers, and both must be given. The lists are the same as in USAGE_SAVEFONT
// and have to be changed together.
constexpr const char* USAGE_LOADFONT =
    "  loadfont <filename> <format> <type>\n"
    "    load text-font file\n"
    "    <filename> ... specify text-font-file filename.\n"
    "    <format>   ... select format\n"
    "                   0 ... ROM-image\n"
    "                   1 ... bitmap format (horizontal)\n"
    "                   2 ... bitmap format (vertical)\n"
    "    <type>     ... select font kind\n"
    "                   0 ... PCG font\n"
    "                   1 ... Standard font\n"
    "                   2 ... 2nd font (usually hiragana-font)\n"
    "                   3 ... 3rd font (usually transparent-font)\n";

// The words come in the same order as for "loadfont", so a line can be reused with just the
// command changed.
constexpr const char* USAGE_SAVEFONT =
    "  savefont <filename> <format> <type>\n"
    "    save text-font file\n"
    "    <filename> ... specify text-font-file filename.\n"
    "    <format>   ... select format\n"
    "                   0 ... ROM-image\n"
    "                   1 ... bitmap format (horizontal)\n"
    "                   2 ... bitmap format (vertical)\n"
    "    <type>     ... select font kind\n"
    "                   0 ... PCG font\n"
    "                   1 ... Standard font\n"
    "                   2 ... 2nd font (usually hiragana-font)\n"
    "                   3 ... 3rd font (usually transparent-font)\n";

// The command runs hotkey_status() and nothing else.
constexpr const char* USAGE_MISC = "  misc ... this is for debug. don't mind!\n";

// Tracks count from 0 but sectors from 1, as is usual on floppy disks. This text reserves no
// number, in contrast to #10 in USAGE_BREAK.
constexpr const char* USAGE_FBREAK =
    "  fbreak [<action>] <drive> <track> [<sector>] [#<No>]\n"
    "  fbreak CLEAR [#<No>]\n"
    "  fbreak\n"
    "    set fdc break point\n"
    "    [all omit] ... show all break points\n"
    "    <action>   ... set action of conditon READ|WRITE|DIAG or CLEAR\n"
    "                   READ  ... break if fdc command is read\n"
    "                   WRITE ... break if fdc command is write\n"
    "                   DIAG  ... break if fdc command is diag\n"
    "                   CLEAR ... clear all break point\n"
    "                   [omit]... select READ\n"
    "    <drive>    ... specify drive (1 or 2)\n"
    "                   if <action> is CLEAR, this argument is invalid\n"
    "    <track>    ... specify track (0...)\n"
    "    <sector>   ... specify sector (1...)\n"
    "                   [omit]... select all sector\n"
    "    #<No>      ... number of break point. (#1..#10)\n"
    "                   #0    ... all break point when <action> is CLEAR\n"
    "                   [omit]... select #1\n";

// 'X' is the initial value of textscr_char. The character replaces bytes that are neither
// printable ASCII nor half-width katakana; empty cells appear as spaces.
constexpr const char* USAGE_TEXTSCR =
    "  textscr [<char>]\n"
    "    print text screen in the console screen\n"
    "    <char> ... alternative character to unprintable one.\n"
    "               [omit] ... use 'X'\n";

// The type is a word here, whereas the font commands take numbers.
constexpr const char* USAGE_LOADBAS =
    "  loadbas <filename> [<type>]\n"
    "    load basic list\n"
    "    <filename> ... filename of basic list.\n"
    "    <type>     ... set type of basic list ASCII or BINARY\n"
    "                   ASCII  ... load as text list\n"
    "                   BINARY ... load as intermediate code\n"
    "                   [omit] ... select ASCII\n";

// The file name is optional, unlike in "loadbas", because the list can also be printed.
constexpr const char* USAGE_SAVEBAS =
    "  savebas [<filename> [<type>]]\n"
    "    print or save basic list\n"
    "    <filename> ... filename of basic list.\n"
    "    <type>     ... set type of basic list ASCII or BINARY\n"
    "                   ASCII  ... save as text list\n"
    "                   BINARY ... save as intermediate code\n"
    "                   [omit] ... select ASCII\n";

// Without a name the command prints which image is set now. After "-" it prints the state too,
// which confirms that the image is gone.
constexpr const char* USAGE_TAPELOAD =
    "  tapeload <filename>\n"
    "    set tape-image-file as load\n"
    "    <filename> ... specify tape-image-file filename.\n"
    "                   filename \"-\" mean 'unset image'\n";

// The images for saving and loading are two settings, file_tapesave and file_tapeload, each with
// its own command.
constexpr const char* USAGE_TAPESAVE =
    "  tapesave <filename>\n"
    "    set tape-image-file as save\n"
    "    <filename> ... specify tape-image-file filename.\n"
    "                   filename \"-\" mean 'unset image'\n";

// Handled by the same assign() as the tape, so a line without a name shows the current file here
// too.
constexpr const char* USAGE_PRINTER =
    "  printer <filename>\n"
    "    set printout-image-file\n"
    "    <filename> ... specify printout-image-file filename.\n"
    "                   filename \"-\" mean 'unset image'\n";

// Without a name the command also shows how far the file has been read, as a percentage, as long
// as sio_tell() has a position to report.
constexpr const char* USAGE_SERIALIN =
    "  serialin <filename>\n"
    "    set serial-in-image-file\n"
    "    <filename> ... specify serial-in-image-file filename.\n"
    "                   filename \"-\" mean 'unset image'\n";

// Shows the file name without a percentage, since SERIAL_OUT has no progress function.
constexpr const char* USAGE_SERIALOUT =
    "  serialout <filename>\n"
    "    set serial-out-image-file\n"
    "    <filename> ... specify serial-out-image-file filename.\n"
    "                   filename \"-\" mean 'unset image'\n";
