/*
 * Writes the source to a temporary directory, runs pasmo there and reads back the binary, or
 * throws with pasmo's log as the message.
 */
#include "support/assembler.h"

#include <cstdlib>
#include <stdexcept>

#include "support/files.h"

byte_vector assemble(const std::string& source) {
    const temp_dir dir;
    write_file(dir / "program.asm", source + "\n");
    const std::string command = "cd '" + dir.path() + "' && pasmo --bin program.asm program.bin >log 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("pasmo: " + read_text(dir / "log"));
    return read_file(dir / "program.bin");
}
