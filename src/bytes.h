// Little-endian numbers in byte buffers, whatever the host's own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using byte_span = std::span<uint8_t>;
using byte_view = std::span<const uint8_t>;
using byte_vector = std::vector<uint8_t>;

/// The number made of all of `bytes` (at most four).
constexpr uint32_t read_le(byte_view bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i) value |= uint32_t{bytes[i]} << (8 * i);
    return value;
}
constexpr uint16_t read_le16(byte_view bytes, size_t offset) { return read_le(bytes.subspan(offset, 2)); }
constexpr uint32_t read_le32(byte_view bytes, size_t offset) { return read_le(bytes.subspan(offset, 4)); }

/// Fills all of `bytes` (at most four) with the low end of `value`.
constexpr void write_le(byte_span bytes, uint32_t value) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = value >> (8 * i);
}
constexpr void write_le16(byte_span bytes, size_t offset, uint16_t value) {
    write_le(bytes.subspan(offset, 2), value);
}
constexpr void write_le32(byte_span bytes, size_t offset, uint32_t value) {
    write_le(bytes.subspan(offset, 4), value);
}

inline void append_le(byte_vector& bytes, uint32_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes.push_back(value >> (8 * i));
}

inline byte_view bytes_of(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// The text in a field of fixed size: up to its first NUL, or all of it.
inline std::string_view text_of(byte_view field) {
    const std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    return text.substr(0, text.find('\0'));
}
