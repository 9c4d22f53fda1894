// Every opcode is decoded at compile time into a function of its own, so that at run time a prefix or an
// opcode costs one jump through a table.
#include "cpu/instructions.h"

#include <array>
#include <cstdio>
#include <utility>

#include "cpu/access.h"
#include "cpu/alu.h"
#include "cpu/opcode.h"
#include "cpu/timing.h"
#include "verbose.h"

namespace {

/// The pair that stands where an opcode names HL: HL itself, or IX or IY after a prefix.
using index_pair = uint16_t z80_cpu::*;
constexpr index_pair HL = &z80_cpu::hl;
constexpr index_pair IX = &z80_cpu::ix;
constexpr index_pair IY = &z80_cpu::iy;

/// The jump table of a group of opcodes: `Group::execute<Code>` for each code.
template <class Group>
constexpr auto HANDLERS = []<size_t... Code>(std::index_sequence<Code...>) {
    return std::array{&Group::template execute<Code>...};
}
(std::make_index_sequence<256>());

void report_unrecognized(const z80_cpu& cpu, uint8_t prefix) {
    if (!verbose_z80) return;
    std::printf("Unrecognized instruction: %02X %02X at PC=%04X\n", prefix, cpu.mem_read(cpu.pc - 1),
                static_cast<uint16_t>(cpu.pc - 2));
}

// Operands

template <int Pair, index_pair Index = HL>
uint16_t& pair_at(z80_cpu& cpu) {
    constexpr index_pair PAIRS[] = {&z80_cpu::bc, &z80_cpu::de, Index, &z80_cpu::sp};
    constexpr index_pair CHOSEN = PAIRS[Pair];
    return cpu.*CHOSEN;
}

template <int Pair, index_pair Index>
uint16_t& stacked_pair_at(z80_cpu& cpu) {
    return Pair == Z80_SP ? cpu.af : pair_at<Pair, Index>(cpu);
}

template <int Register, index_pair Index = HL>
uint8_t& register_at(z80_cpu& cpu) {
    static_assert(Register != Z80_MEMORY);
    if (Register == Z80_A) return z80_a(cpu);
    uint16_t& pair = pair_at<Register / 2, Index>(cpu);
    return Register % 2 == 0 ? z80_high(pair) : z80_low(pair);
}

template <index_pair Index>
uint16_t memory_operand_address(z80_cpu& cpu) {
    return Index == HL ? cpu.hl : z80_displaced(cpu.*Index, z80_next_byte(cpu));
}

template <int Register, index_pair Index = HL>
uint8_t read_operand(z80_cpu& cpu) {
    if constexpr (Register == Z80_MEMORY) {
        return cpu.mem_read(memory_operand_address<Index>(cpu));
    } else {
        return register_at<Register, Index>(cpu);
    }
}

template <int Register, index_pair Index = HL>
void write_operand(z80_cpu& cpu, uint8_t value) {
    if constexpr (Register == Z80_MEMORY) {
        cpu.mem_write(memory_operand_address<Index>(cpu), value);
    } else {
        register_at<Register, Index>(cpu) = value;
    }
}

/// Reads an operand that is to be written back. PC stays at the displacement, which the write reads again.
template <int Register, index_pair Index>
uint8_t peek_operand(z80_cpu& cpu) {
    if constexpr (Register == Z80_MEMORY && Index != HL) {
        return cpu.mem_read(z80_displaced(cpu.*Index, cpu.mem_read(cpu.pc)));
    } else {
        return read_operand<Register, Index>(cpu);
    }
}

// Branches. One that is not taken skips its operand without reading it.

/// NZ, Z, NC, C, PO, PE, P or M.
template <int Condition>
bool holds(z80_cpu& cpu) {
    constexpr uint8_t FLAGS[] = {Z80_FLAG_Z, Z80_FLAG_C, Z80_FLAG_PV, Z80_FLAG_S};
    return ((z80_f(cpu) & FLAGS[Condition / 2]) != 0) == (Condition % 2 != 0);
}

inline void jump_relative_if(z80_cpu& cpu, bool taken) {
    if (taken) {
        const uint8_t offset = cpu.mem_read(cpu.pc);
        cpu.pc = z80_displaced(cpu.pc + 1, offset);
        cpu.state_count += Z80_STATES_JR_TAKEN;
    } else {
        ++cpu.pc;
    }
}

inline void jump_if(z80_cpu& cpu, bool taken) { cpu.pc = taken ? z80_next_word(cpu) : cpu.pc + 2; }

inline void call(z80_cpu& cpu, uint16_t target) {
    z80_push(cpu, cpu.pc);
    cpu.pc = target;
}

inline void call_if(z80_cpu& cpu, bool taken) {
    if (taken) {
        call(cpu, z80_next_word(cpu));
        cpu.state_count += Z80_STATES_CALL_TAKEN;
    } else {
        cpu.pc += 2;
    }
}

inline void return_if(z80_cpu& cpu, bool taken) {
    if (!taken) return;
    cpu.pc = z80_pop(cpu);
    cpu.state_count += Z80_STATES_RET_TAKEN;
}

// After CB: shifts and single bits

/// What a shift, RES or SET makes of `value`.
template <z80_opcode Op>
uint8_t changed_bits(z80_cpu& cpu, uint8_t value) {
    if (Op.quarter == Z80_QUARTER_SHIFT) return alu_shift<Op.row>(z80_f(cpu), value);
    return Op.quarter == Z80_QUARTER_SET ? value | 1 << Op.row : value & ~(1 << Op.row);
}

struct bit_group {
    template <uint8_t Code>
    static void execute(z80_cpu& cpu) {
        constexpr z80_opcode OP = Code;
        cpu.state_count += z80_states_cb[Code];
        const uint8_t value = read_operand<OP.column>(cpu);
        if constexpr (OP.quarter == Z80_QUARTER_BIT) {
            alu_test_bit(z80_f(cpu), OP.row, value);
        } else {
            write_operand<OP.column>(cpu, changed_bits<OP>(cpu, value));
        }
    }
};

/// DD CB and FD CB always work on memory. A register that the opcode names gets a copy of the result.
struct indexed_bit_group {
    template <uint8_t Code>
    static void execute(z80_cpu& cpu, uint16_t address) {
        constexpr z80_opcode OP = Code;
        cpu.state_count += z80_states_xycb[Code];
        const uint8_t value = cpu.mem_read(address);
        if constexpr (OP.quarter == Z80_QUARTER_BIT) {
            alu_test_bit(z80_f(cpu), OP.row, value);
        } else {
            const uint8_t result = changed_bits<OP>(cpu, value);
            cpu.mem_write(address, result);
            if constexpr (OP.column != Z80_MEMORY) register_at<OP.column>(cpu) = result;
        }
    }
};

template <index_pair Index>
void run_bit_group(z80_cpu& cpu) {
    if constexpr (Index == HL) {
        HANDLERS<bit_group>[z80_next_opcode(cpu)](cpu);
    } else {
        const uint16_t address = memory_operand_address<Index>(cpu);
        const uint8_t opcode = cpu.fetch(cpu.pc);  // R does not count this one
        ++cpu.pc;
        HANDLERS<indexed_bit_group>[opcode](cpu, address);
    }
}

// After ED: block instructions. Each step tells whether the repeating form goes on.

inline bool block_load(z80_cpu& cpu, int step) {
    constexpr uint8_t CHANGED = Z80_FLAG_H | Z80_FLAG_PV | Z80_FLAG_N;
    cpu.mem_write(cpu.de, cpu.mem_read(cpu.hl));
    cpu.de += step;
    const bool more = --cpu.bc != 0;
    z80_f(cpu) = (z80_f(cpu) & ~CHANGED) | alu_flag(more, Z80_FLAG_PV);
    return more;
}

bool block_compare(z80_cpu& cpu) {
    uint8_t compared = 0;
    const uint8_t difference = alu_sum<Z80_CP>(compared, z80_a(cpu), cpu.mem_read(cpu.hl));
    const bool more = --cpu.bc != 0;
    z80_f(cpu) =
        (z80_f(cpu) & Z80_FLAG_C) | (compared & ~(Z80_FLAG_PV | Z80_FLAG_C)) | alu_flag(more, Z80_FLAG_PV);
    return more && difference != 0;
}

bool count_port_transfer(z80_cpu& cpu) {
    const bool more = --register_at<Z80_B>(cpu) != 0;
    z80_f(cpu) = (z80_f(cpu) & Z80_FLAG_C) | Z80_FLAG_N | alu_flag(!more, Z80_FLAG_Z);
    return more;
}

bool block_in(z80_cpu& cpu) {
    cpu.mem_write(cpu.hl, cpu.io_read(register_at<Z80_C>(cpu)));
    return count_port_transfer(cpu);
}

bool block_out(z80_cpu& cpu) {
    cpu.io_write(register_at<Z80_C>(cpu), cpu.mem_read(cpu.hl));
    return count_port_transfer(cpu);
}

/// A repetition is a new instruction, so that slice ends and interrupts can come between two.
template <z80_opcode Op>
void execute_block(z80_cpu& cpu) {
    constexpr int STEP = Op.odd ? -1 : 1;
    constexpr bool REPEATS = Op.row >= 6;
    const bool more = Op.column == Z80_BLOCK_LOAD      ? block_load(cpu, STEP)
                      : Op.column == Z80_BLOCK_COMPARE ? block_compare(cpu)
                      : Op.column == Z80_BLOCK_IN      ? block_in(cpu)
                                                       : block_out(cpu);
    cpu.hl += STEP;
    if (REPEATS && more) {
        cpu.pc -= 2;
        cpu.state_count += Z80_STATES_BLOCK_REPEAT;
    }
}

// After ED: the rest

void set_parity_flags(z80_cpu& cpu, uint8_t value) {
    z80_f(cpu) = (z80_f(cpu) & Z80_FLAG_C) | z80_szp_table[value];
}

void load_special_register(z80_cpu& cpu, uint8_t value) {
    z80_a(cpu) = value;
    z80_f(cpu) = (z80_f(cpu) & Z80_FLAG_C) | z80_sz_table[value] | alu_flag(cpu.iff, Z80_FLAG_PV);
}

void rotate_digits(z80_cpu& cpu, bool left) {
    uint8_t& a = z80_a(cpu);
    const uint8_t value = cpu.mem_read(cpu.hl);
    cpu.mem_write(cpu.hl, left ? value << 4 | (a & 0x0F) : a << 4 | value >> 4);
    a = (a & 0xF0) | (left ? value >> 4 : value & 0x0F);
    set_parity_flags(cpu, a);
}

inline void transfer_word(z80_cpu& cpu, uint16_t& pair, bool load) {
    const uint16_t address = z80_next_word(cpu);
    if (load) {
        pair = z80_read_word(cpu, address);
    } else {
        z80_write_word(cpu, address, pair);
    }
}

template <z80_opcode Op>
void execute_extended(z80_cpu& cpu) {
    if constexpr (Op.column == 0) {  // IN r,(C)
        const uint8_t value = cpu.io_read(register_at<Z80_C>(cpu));
        set_parity_flags(cpu, value);
        if constexpr (Op.row != Z80_MEMORY) register_at<Op.row>(cpu) = value;
    } else if constexpr (Op.column == 1) {  // OUT (C),r
        cpu.io_write(register_at<Z80_C>(cpu), Op.row == Z80_MEMORY ? 0 : read_operand<Op.row>(cpu));
    } else if constexpr (Op.column == 2) {  // SBC HL,rr  ADC HL,rr
        constexpr int OPERATION = Op.odd ? Z80_ADC : Z80_SBC;
        cpu.hl = alu_sum<OPERATION>(z80_f(cpu), cpu.hl, pair_at<Op.pair>(cpu));
    } else if constexpr (Op.column == 3) {  // LD (nn),rr  LD rr,(nn)
        transfer_word(cpu, pair_at<Op.pair>(cpu), Op.odd);
    } else if constexpr (Op.column == 4) {  // NEG
        z80_a(cpu) = alu_sum<Z80_SUB, uint8_t>(z80_f(cpu), 0, z80_a(cpu));
    } else if constexpr (Op.column == 5) {  // RETN  RETI
        return_if(cpu, true);
    } else if constexpr (Op.column == 6) {  // IM
        cpu.im = Z80_IM_OF_ROW[Op.row];
    } else if constexpr (Op.code == 0x47) {  // LD I,A
        cpu.i = z80_a(cpu);
    } else if constexpr (Op.code == 0x4F) {  // LD R,A
        cpu.r = cpu.r7 = z80_a(cpu);
    } else if constexpr (Op.code == 0x57) {  // LD A,I
        load_special_register(cpu, cpu.i);
    } else if constexpr (Op.code == 0x5F) {  // LD A,R
        load_special_register(cpu, (cpu.r & 0x7F) | (cpu.r7 & 0x80));
    } else {  // RRD  RLD
        rotate_digits(cpu, Op.odd);
    }
}

struct extended_group {
    template <uint8_t Code>
    static void execute(z80_cpu& cpu) {
        cpu.state_count += z80_states_ed[Code];
        if constexpr (z80_is_extended(Code)) {
            execute_extended<Code>(cpu);
        } else if constexpr (z80_is_block(Code)) {
            execute_block<Code>(cpu);
        } else {
            report_unrecognized(cpu, Z80_PREFIX_ED);
            cpu.state_count += Z80_STATES_UNDEFINED_ED;
        }
    }
};

// Without a prefix, and after DD or FD: opcodes 00-3F

template <int Row>
void execute_relative_jump(z80_cpu& cpu) {
    if constexpr (Row == 2) {  // DJNZ
        jump_relative_if(cpu, --register_at<Z80_B>(cpu) != 0);
    } else {  // JR  JR cc
        jump_relative_if(cpu, Row == 3 || holds<Row % 4>(cpu));
    }
}

template <z80_opcode Op, index_pair Index>
void execute_indirect_load(z80_cpu& cpu) {
    if constexpr (Op.pair == Z80_HL) {  // LD (nn),HL  LD HL,(nn)
        transfer_word(cpu, cpu.*Index, Op.odd);
    } else {  // A to or from (BC), (DE) or (nn)
        const uint16_t address = Op.pair == Z80_SP ? z80_next_word(cpu) : pair_at<Op.pair>(cpu);
        if constexpr (Op.odd) {
            z80_a(cpu) = cpu.mem_read(address);
        } else {
            cpu.mem_write(address, z80_a(cpu));
        }
    }
}

template <int Register, index_pair Index>
void load_immediate(z80_cpu& cpu) {
    if constexpr (Register == Z80_MEMORY) {
        const uint16_t address = memory_operand_address<Index>(cpu);
        cpu.mem_write(address, z80_next_byte(cpu));
    } else {
        register_at<Register, Index>(cpu) = z80_next_byte(cpu);
    }
}

template <z80_opcode Op>
void execute_on_af(z80_cpu& cpu) {
    uint8_t& a = z80_a(cpu);
    uint8_t& f = z80_f(cpu);
    if constexpr (Op.row <= Z80_RR) {  // RLCA  RRCA  RLA  RRA
        a = alu_rotate_accumulator<Op.row>(f, a);
    } else if constexpr (Op.code == 0x27) {  // DAA
        cpu.af = alu_daa(a, f);
    } else if constexpr (Op.code == 0x2F) {  // CPL
        a = ~a;
        f |= Z80_FLAG_H | Z80_FLAG_N;
    } else if constexpr (Op.code == 0x37) {  // SCF
        f = (f & ALU_RESULT_FLAGS) | Z80_FLAG_C;
    } else {  // CCF
        f = (f & ALU_RESULT_FLAGS) | (f & Z80_FLAG_C ? Z80_FLAG_H : Z80_FLAG_C);
    }
}

template <z80_opcode Op, index_pair Index>
void execute_assorted(z80_cpu& cpu) {
    if constexpr (Op.code == 0x00) {         // NOP
    } else if constexpr (Op.code == 0x08) {  // EX AF,AF'
        std::swap(cpu.af, cpu.alt_af);
    } else if constexpr (Op.column == 0) {
        execute_relative_jump<Op.row>(cpu);
    } else if constexpr (Op.column == 1 && !Op.odd) {  // LD rr,nn
        pair_at<Op.pair, Index>(cpu) = z80_next_word(cpu);
    } else if constexpr (Op.column == 1) {  // ADD HL,rr
        cpu.*Index = alu_add_words(z80_f(cpu), cpu.*Index, pair_at<Op.pair, Index>(cpu));
    } else if constexpr (Op.column == 2) {
        execute_indirect_load<Op, Index>(cpu);
    } else if constexpr (Op.column == 3) {  // INC rr  DEC rr
        pair_at<Op.pair, Index>(cpu) += Op.odd ? -1 : 1;
    } else if constexpr (Op.column == 4 || Op.column == 5) {  // INC r  DEC r
        constexpr int STEP = Op.column == 4 ? 1 : -1;
        write_operand<Op.row, Index>(cpu, alu_count<STEP>(z80_f(cpu), peek_operand<Op.row, Index>(cpu)));
    } else if constexpr (Op.column == 6) {  // LD r,n
        load_immediate<Op.row, Index>(cpu);
    } else {
        execute_on_af<Op>(cpu);
    }
}

// Opcodes 40-7F

/// HALT executes again and again, until an interrupt steps over it.
void halt(z80_cpu& cpu) {
    cpu.halt = 1;
    --cpu.pc;
    if (cpu.intr_line || cpu.halt_ends_slice) z80_end_slice();
}

/// Opposite (IX+d), H and L are themselves.
template <z80_opcode Op, index_pair Index>
void execute_load(z80_cpu& cpu) {
    constexpr index_pair SOURCE = Op.row == Z80_MEMORY ? HL : Index;
    constexpr index_pair DESTINATION = Op.column == Z80_MEMORY ? HL : Index;
    write_operand<Op.row, DESTINATION>(cpu, read_operand<Op.column, SOURCE>(cpu));
}

// Opcodes C0-FF

/// In the middle of a slice with no request, the next instruction comes before any interrupt anyway.
void enable_interrupts(z80_cpu& cpu) {
    cpu.iff = 1;
    if (cpu.state_count >= z80_slice_target || cpu.intr_line) z80_delay_interrupt(cpu);
}

void exchange_stack_top(z80_cpu& cpu, uint16_t& pair) {
    const uint8_t low = cpu.mem_read(cpu.sp);
    cpu.mem_write(cpu.sp, z80_low(pair));
    const uint8_t high = cpu.mem_read(cpu.sp + 1);
    cpu.mem_write(cpu.sp + 1, z80_high(pair));
    pair = high << 8 | low;
}

template <index_pair Index>
void run_indexed(z80_cpu& cpu);

/// The opcodes that belong to no family.
template <uint8_t Code, index_pair Index>
void execute_single(z80_cpu& cpu) {
    if constexpr (Code == 0xC3) {  // JP nn
        jump_if(cpu, true);
    } else if constexpr (Code == 0xC9) {  // RET
        return_if(cpu, true);
    } else if constexpr (Code == 0xCD) {  // CALL nn
        call_if(cpu, true);
    } else if constexpr (Code == 0xD3) {  // OUT (n),A
        cpu.io_write(z80_next_byte(cpu), z80_a(cpu));
    } else if constexpr (Code == 0xD9) {  // EXX
        std::swap(cpu.bc, cpu.alt_bc);
        std::swap(cpu.de, cpu.alt_de);
        std::swap(cpu.hl, cpu.alt_hl);
    } else if constexpr (Code == 0xDB) {  // IN A,(n)
        z80_a(cpu) = cpu.io_read(z80_next_byte(cpu));
    } else if constexpr (Code == 0xE3) {  // EX (SP),HL
        exchange_stack_top(cpu, cpu.*Index);
    } else if constexpr (Code == 0xE9) {  // JP (HL)
        cpu.pc = cpu.*Index;
    } else if constexpr (Code == 0xEB) {  // EX DE,HL
        std::swap(cpu.de, cpu.hl);
    } else if constexpr (Code == 0xF3) {  // DI
        cpu.iff = 0;
    } else if constexpr (Code == 0xF9) {  // LD SP,HL
        cpu.sp = cpu.*Index;
    } else if constexpr (Code == 0xFB) {  // EI
        enable_interrupts(cpu);
    } else if constexpr (Code == Z80_PREFIX_CB) {
        run_bit_group<Index>(cpu);
    } else if constexpr (Code == Z80_PREFIX_ED) {
        HANDLERS<extended_group>[z80_next_opcode(cpu)](cpu);
    } else {
        run_indexed<Code == Z80_PREFIX_DD ? IX : IY>(cpu);
    }
}

template <z80_opcode Op, index_pair Index>
void execute_control(z80_cpu& cpu) {
    if constexpr (Op.column == 0) {  // RET cc
        return_if(cpu, holds<Op.row>(cpu));
    } else if constexpr (Op.column == 1 && !Op.odd) {  // POP
        stacked_pair_at<Op.pair, Index>(cpu) = z80_pop(cpu);
    } else if constexpr (Op.column == 2) {  // JP cc,nn
        jump_if(cpu, holds<Op.row>(cpu));
    } else if constexpr (Op.column == 4) {  // CALL cc,nn
        call_if(cpu, holds<Op.row>(cpu));
    } else if constexpr (Op.column == 5 && !Op.odd) {  // PUSH
        z80_push(cpu, stacked_pair_at<Op.pair, Index>(cpu));
    } else if constexpr (Op.column == 6) {  // ADD A,n to CP n
        alu_accumulate<Op.row>(z80_a(cpu), z80_f(cpu), z80_next_byte(cpu));
    } else if constexpr (Op.column == 7) {  // RST
        call(cpu, Op.row * 8);
    } else {
        execute_single<Op.code, Index>(cpu);
    }
}

/// The byte after the prefix is put back, to be fetched again as an instruction of its own.
void ignore_prefix(z80_cpu& cpu, uint8_t prefix) {
    report_unrecognized(cpu, prefix);
    --cpu.pc;
    --cpu.r;
    cpu.state_count += Z80_STATES_PREFIX;
    z80_delay_interrupt(cpu);
}

template <index_pair Index>
struct main_group {
    template <uint8_t Code>
    static void execute(z80_cpu& cpu) {
        constexpr z80_opcode OP = Code;
        cpu.state_count += (Index == HL ? z80_states_main : z80_states_xy)[Code];
        if constexpr (Index != HL && !z80_is_indexed(OP)) {
            ignore_prefix(cpu, Index == IX ? Z80_PREFIX_DD : Z80_PREFIX_FD);
        } else if constexpr (Code == Z80_OPCODE_HALT) {
            halt(cpu);
        } else if constexpr (OP.quarter == Z80_QUARTER_ASSORTED) {
            execute_assorted<OP, Index>(cpu);
        } else if constexpr (OP.quarter == Z80_QUARTER_LOAD) {
            execute_load<OP, Index>(cpu);
        } else if constexpr (OP.quarter == Z80_QUARTER_ARITHMETIC) {
            alu_accumulate<OP.row>(z80_a(cpu), z80_f(cpu), read_operand<OP.column, Index>(cpu));
        } else {
            execute_control<OP, Index>(cpu);
        }
    }
};

template <index_pair Index>
void run_indexed(z80_cpu& cpu) {
    HANDLERS<main_group<Index>>[z80_next_opcode(cpu)](cpu);
}

}  // namespace

void z80_execute(z80_cpu& cpu, uint8_t opcode) { HANDLERS<main_group<HL>>[opcode](cpu); }

void z80_run_slice(z80_cpu& cpu) {
    do {
        cpu.last_pc = cpu.pc;
        z80_execute(cpu, z80_next_opcode(cpu));
    } while (cpu.state_count < z80_slice_target);
}
