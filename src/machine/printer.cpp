/*
 * Sends the byte in `port10_data` to a host file on each strobe, through one shared
 * `device_output`.
 */
#include "machine/printer.h"

#include "machine/device_file.h"
#include "machine/main_io.h"

namespace {

device_output paper(FILE_KIND_PRINTER, "Printer output file");

}  // namespace

bool printer_open(const std::string& name) { return paper.open(name); }
void printer_close() { paper.close(); }
void printer_strobe() { paper.write(port10_data); }
