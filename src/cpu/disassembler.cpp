/*
 * Turns a Z80 instruction in memory into text, and prints the registers with the instructions
 * around PC. The decoder finds a pattern by the opcode's quarter, row and column. `expand` then
 * replaces its symbols from left to right and reads operand bytes as it meets them, so a pattern
 * must name its operands in the order of their bytes in memory. The length of an instruction is
 * therefore known only after decoding. Each text begins with a mark, a blank or a plus for
 * undocumented forms.
 */
#include "cpu/disassembler.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cpu/access.h"
#include "cpu/opcode.h"
#include "text.h"

namespace {

// Keeps the last number of the register dump to five digits.
constexpr int MAX_SHOWN_SLICE = 99999;

// In a pattern, lower-case letters stand for what the opcode's fields and the following bytes supply:
//   r, s  the register of the row, of the column      n, w  an immediate byte, word
//   p, q  the pair, with SP or with AF                e     the target of a relative jump
//   x     HL, IX or IY                                b     the row as a bit number
//   c, j  the condition of the row; of a JR           t, m  the row as a restart address; an interrupt mode
// The first blank becomes the tab.

// clang-format off
constexpr std::string_view ASSORTED[8][8] = {
    {"NOP",       "LD p,w",  "LD (p),A", "INC p", "INC r", "DEC r", "LD r,n", "RLCA"},
    {"EX AF,AF'", "ADD x,p", "LD A,(p)", "DEC p", "INC r", "DEC r", "LD r,n", "RRCA"},
    {"DJNZ e",    "LD p,w",  "LD (p),A", "INC p", "INC r", "DEC r", "LD r,n", "RLA"},
    {"JR e",      "ADD x,p", "LD A,(p)", "DEC p", "INC r", "DEC r", "LD r,n", "RRA"},
    {"JR j,e",    "LD p,w",  "LD (w),x", "INC p", "INC r", "DEC r", "LD r,n", "DAA"},
    {"JR j,e",    "ADD x,p", "LD x,(w)", "DEC p", "INC r", "DEC r", "LD r,n", "CPL"},
    {"JR j,e",    "LD p,w",  "LD (w),A", "INC p", "INC r", "DEC r", "LD r,n", "SCF"},
    {"JR j,e",    "ADD x,p", "LD A,(w)", "DEC p", "INC r", "DEC r", "LD r,n", "CCF"},
};
// The four empty entries are the prefixes CB, DD, ED and FD, which `decode` handles before it asks
// main_pattern.
constexpr std::string_view CONTROL[8][8] = {
    {"RET c", "POP q",   "JP c,w", "JP w",      "CALL c,w", "PUSH q", "ADD A,n", "RST t"},
    {"RET c", "RET",     "JP c,w", {},          "CALL c,w", "CALL w", "ADC A,n", "RST t"},
    {"RET c", "POP q",   "JP c,w", "OUT (n),A", "CALL c,w", "PUSH q", "SUB n",   "RST t"},
    {"RET c", "EXX",     "JP c,w", "IN A,(n)",  "CALL c,w", {},       "SBC A,n", "RST t"},
    {"RET c", "POP q",   "JP c,w", "EX x,(SP)", "CALL c,w", "PUSH q", "AND n",   "RST t"},
    {"RET c", "JP (x)",  "JP c,w", "EX DE,HL",  "CALL c,w", {},       "XOR n",   "RST t"},
    {"RET c", "POP q",   "JP c,w", "DI",        "CALL c,w", "PUSH q", "OR n",    "RST t"},
    {"RET c", "LD SP,x", "JP c,w", "EI",        "CALL c,w", {},       "CP n",    "RST t"},
};
// With the mark of the undocumented forms.
constexpr std::string_view EXTENDED[8][8] = {
    {" IN r,(C)", " OUT (C),r", " SBC x,p", " LD (w),p", " NEG", " RETN", " IM m", " LD I,A"},
    {" IN r,(C)", " OUT (C),r", " ADC x,p", " LD p,(w)", "+NEG", " RETI", "+IM m", " LD R,A"},
    {" IN r,(C)", " OUT (C),r", " SBC x,p", " LD (w),p", "+NEG", "+RETN", " IM m", " LD A,I"},
    {" IN r,(C)", " OUT (C),r", " ADC x,p", " LD p,(w)", "+NEG", "+RETN", " IM m", " LD A,R"},
    {" IN r,(C)", " OUT (C),r", " SBC x,p", "+LD (w),p", "+NEG", "+RETN", "+IM m", " RRD"},
    {" IN r,(C)", " OUT (C),r", " ADC x,p", "+LD p,(w)", "+NEG", "+RETN", "+IM m", " RLD"},
    {"+IN F,(C)", "+OUT (C),F", " SBC x,p", " LD (w),p", "+NEG", "+RETN", "+IM m", {}},
    {" IN r,(C)", " OUT (C),r", " ADC x,p", " LD p,(w)", "+NEG", "+RETN", "+IM m", {}},
};
constexpr std::string_view BLOCK[4][4] = {
    {"LDI",  "CPI",  "INI",  "OUTI"},
    {"LDD",  "CPD",  "IND",  "OUTD"},
    {"LDIR", "CPIR", "INIR", "OTIR"},
    {"LDDR", "CPDR", "INDR", "OTDR"},
};
// clang-format on
constexpr std::string_view ARITHMETIC[] = {"ADD A,s", "ADC A,s", "SUB s", "SBC A,s",
                                           "AND s",   "XOR s",   "OR s",  "CP s"};
// These become part of a pattern too: their blank turns into the tab, and their capitals pass
// through `expand` unchanged.
constexpr const char* SHIFTS[] = {"RLC ", "RRC ", "RL ", "RR ", "SLA ", "SRA ", "SLL ", "SRL "};
// The null entry is the place of the shifts, for which bit_operation goes to SHIFTS instead.
constexpr const char* BIT_OPERATIONS[] = {nullptr, "BIT b,", "RES b,", "SET b,"};
constexpr const char* REGISTERS[] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
constexpr const char* PAIRS[] = {"BC", "DE", "HL", "SP"};
constexpr const char* CONDITIONS[] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};

std::string_view main_pattern(z80_opcode op) {
    switch (op.quarter) {
        case Z80_QUARTER_ASSORTED: return ASSORTED[op.row][op.column];
        // HALT has the code that LD (HL),(HL) would have by its row and column.
        case Z80_QUARTER_LOAD: return op.code == Z80_OPCODE_HALT ? "HALT" : "LD r,s";
        case Z80_QUARTER_ARITHMETIC: return ARITHMETIC[op.row];
        default: return CONTROL[op.row][op.column];
    }
}

std::string bit_operation(z80_opcode op) {
    return op.quarter == Z80_QUARTER_SHIFT ? SHIFTS[op.row] : BIT_OPERATIONS[op.quarter];
}

bool is_sll(z80_opcode op) { return op.quarter == Z80_QUARTER_SHIFT && op.row == Z80_SLL; }

std::string mark(bool undocumented) { return undocumented ? "+" : " "; }

// Falls back to mem_read if the CPU has no `peek`. Devices and breakpoints see what goes through
// mem_read, so `peek` is preferred for merely showing memory.
uint8_t peek(const z80_cpu& cpu, uint16_t address) { return (cpu.peek ? cpu.peek : cpu.mem_read)(address); }

/// Reads one instruction, byte by byte as its text needs them.
class decoder {
public:
    decoder(const z80_cpu& source, uint16_t address) : cpu(source), start(address) {}

    std::string decode() {
        const z80_opcode op = next_byte();
        switch (op.code) {
            case Z80_PREFIX_CB: return decode_bits(next_byte());
            case Z80_PREFIX_ED: return decode_extended(next_byte());
            case Z80_PREFIX_DD:
            case Z80_PREFIX_FD: return decode_indexed(op.code);
            default: return " " + expand(main_pattern(op), op);
        }
    }

    [[nodiscard]] int length() const { return bytes_read; }

private:
    // Counts each byte taken, which is how `length` is known. The address wraps from FFFFh to 0.
    uint8_t next_byte() { return peek(cpu, start + bytes_read++); }

    // Example: CB 46h is row 0 and column 6 of the BIT quarter, so "BIT b,s" becomes BIT 0,(HL).
    std::string decode_bits(z80_opcode op) { return mark(is_sll(op)) + expand(bit_operation(op) + "s", op); }

    std::string decode_extended(z80_opcode op) {
        if (z80_is_block(op)) return " " + expand(BLOCK[op.row - 4][op.column], op);
        // Codes without a meaning are shown as two data bytes. The opcodes with an empty entry in
        // EXTENDED must be caught here, because `front` below needs at least the mark.
        if (!z80_is_extended(op)) return text_format("+DB\t%02XH,%02XH", Z80_PREFIX_ED, op.code);
        const std::string_view pattern = EXTENDED[op.row][op.column];
        // The mark is split off first, or its blank would be turned into a tab.
        return pattern.front() + expand(pattern.substr(1), op);
    }

    std::string decode_indexed(uint8_t prefix) {
        const z80_opcode op = next_byte();
        if (!z80_is_indexed(op)) {
            // A prefix that does not affect the next opcode is shown as a single data byte.
            // Setting the count back to 1 gives up the opcode already read, so the next line
            // starts with it.
            bytes_read = 1;
            return text_format("+DB\t%02XH", prefix);
        }
        index = prefix == Z80_PREFIX_DD ? "IX" : "IY";
        if (op.code == Z80_PREFIX_CB) return decode_indexed_bits();
        // `index` and `index_halves` have to be set before `expand`, which names the registers by
        // them. DD 36 05 20 takes "LD r,n": `r` reads the displacement 05 and gives (IX+5), then
        // `n` reads 20H.
        index_halves = z80_uses_index_half(op);
        return mark(index_halves) + expand(main_pattern(op), op);
    }

    std::string decode_indexed_bits() {
        // After DD CB or FD CB the displacement stands before the opcode, so the operand's text
        // must be made before the opcode is read.
        std::string operands = register_text(Z80_MEMORY);
        const z80_opcode op = next_byte();
        const bool names_register = op.column != Z80_MEMORY;
        // A column other than (HL) names a register as well, written first for shifts and last for
        // RES and SET: DD CB 05 C7 is SET 0,(IX+5),A. For BIT the text stays the same and only the
        // mark shows the difference.
        if (names_register && op.quarter != Z80_QUARTER_BIT) {
            operands = op.quarter == Z80_QUARTER_SHIFT ? "s," + operands : operands + ",s";
        }
        return mark(names_register || is_sll(op)) + expand(bit_operation(op) + operands, op);
    }

    std::string register_text(int reg) {
        if (reg == Z80_MEMORY && index != "HL") {
            // The displacement is signed and always shown with its sign: FEh gives (IX-2). Each
            // call takes a byte from the instruction, so it may be made only once for an operand.
            return text_format("(%s%+d)", index.c_str(), static_cast<int8_t>(next_byte()));
        }
        // Only H and L have index halves: IX and H make IXH.
        return index_halves && (reg == Z80_H || reg == Z80_L) ? index + REGISTERS[reg] : REGISTERS[reg];
    }

    [[nodiscard]] std::string pair_text(int pair) const { return pair == Z80_HL ? index : PAIRS[pair]; }

    uint16_t next_word() {
        // The low byte is read in a statement of its own, since the order of evaluation within one
        // expression is not fixed.
        const uint8_t low = next_byte();
        return next_byte() << 8 | low;
    }

    std::string symbol_text(char symbol, z80_opcode op) {
        switch (symbol) {
            case ' ': return "\t";
            case 'r': return register_text(op.row);
            case 's': return register_text(op.column);
            case 'p': return pair_text(op.pair);
            // The same pair number means SP in the loads and AF in PUSH and POP.
            case 'q': return op.pair == Z80_SP ? "AF" : pair_text(op.pair);
            case 'x': return index;
            case 'c': return CONDITIONS[op.row];
            // The JR conditions are in rows 4 to 7 but use only the first four names, NZ to C.
            case 'j': return CONDITIONS[op.row % 4];
            case 'n': return text_format("%02XH", next_byte());
            case 'w': return text_format("%04XH", next_word());
            // The jump counts from the end of the two-byte instruction: at 8000h a displacement of
            // FEh leads back to 8000H.
            case 'e': return text_format("%04XH", z80_displaced(start + 2, next_byte()));
            case 'b': return std::to_string(op.row);
            case 't': return text_format("%02XH", op.row * 8);
            case 'm': return std::to_string(Z80_IM_OF_ROW[op.row]);
            default: return {symbol};
        }
    }

    std::string expand(std::string_view pattern, z80_opcode op) {
        std::string text;
        // The order of the symbols is the order of the reads, because symbol_text may take bytes
        // from the instruction.
        for (const char symbol : pattern) text += symbol_text(symbol, op);
        return text;
    }

    const z80_cpu& cpu;
    uint16_t start;
    int bytes_read = 0;
    std::string index = "HL";
    bool index_halves = false;
};

void z80_print_bytes(const z80_cpu& cpu, uint16_t address, int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes += text_format("%02X", peek(cpu, address + i));
    // Four bytes make eight digits, so a width of nine leaves a blank before the text.
    std::printf("%04X %-9s", address, bytes.c_str());
}

// Goes from bit 7 down and puts a dot for each clear flag: F = 41h gives ".Z.....C". Bits 5 and 3
// are dots either way.
std::string flag_letters(uint16_t af) {
    std::string letters = "SZ.H.PNC";
    for (size_t i = 0; i < letters.size(); ++i) {
        if (!(af & 0x80 >> i)) letters[i] = '.';
    }
    return letters;
}

int print_line(const z80_cpu& cpu, const char* margin, uint16_t address) {
    // The margin has a fixed width, so lines with and without the arrow are aligned.
    std::printf("%12s", margin);
    const int length = z80_disassemble(cpu, address);
    std::putchar('\n');
    return length;
}

}  // namespace

int z80_disassemble(const z80_cpu& cpu, uint16_t address) {
    decoder instruction(cpu, address);
    // Decoding comes before printing, because the bytes stand first in the line and their number
    // is not known earlier.
    const std::string text = instruction.decode();
    z80_print_bytes(cpu, address, instruction.length());
    std::fputs(text.c_str(), stdout);
    return instruction.length();
}

void z80_print_registers(const z80_cpu& cpu, std::string_view message) {
    // A string_view need not end with a NUL, which fputs requires, hence the copy.
    std::fputs(std::string(message).c_str(), stdout);
    std::printf("  AF:%04X[%s]  BC:%04X  DE:%04X  HL:%04X  IX:%04X  PC:%04X  I:%02X  IM:%d \n", cpu.af,
                flag_letters(cpu.af).c_str(), cpu.bc, cpu.de, cpu.hl, cpu.ix, cpu.pc, cpu.i, cpu.im);
    std::printf("  A':%04X[%s]  B':%04X  D':%04X  H':%04X  IY:%04X  SP:%04X  IFF:%d (%d)\n", cpu.alt_af,
                flag_letters(cpu.alt_af).c_str(), cpu.alt_bc, cpu.alt_de, cpu.alt_hl, cpu.iy, cpu.sp, cpu.iff,
                std::min(cpu.slice_length, MAX_SHOWN_SLICE));
    // Instructions can't be decoded backwards, so the line before comes from last_pc. The one
    // after PC is found by the length that the middle line returns.
    print_line(cpu, "", cpu.last_pc);
    const int length = print_line(cpu, "------> ", cpu.pc);
    print_line(cpu, "", cpu.pc + length);
    std::fflush(stdout);
}
