#pragma once

#include "base/types.h"

namespace korvo {

constexpr u8 lowByte(u32 value) {
    return static_cast<u8>(value);
}

/// Bits 15-8.
constexpr u8 highByte(u32 value) {
    return static_cast<u8>(value >> 8);
}

constexpr u16 lowWord(u32 value) {
    return static_cast<u16>(value);
}

constexpr u16 highWord(u32 value) {
    return static_cast<u16>(value >> 16);
}

constexpr u16 makeWord(u8 high, u8 low) {
    return static_cast<u16>(high << 8 | low);
}

constexpr u32 makeLong(u16 high, u16 low) {
    return u32{high} << 16 | low;
}

constexpr u16 swapBytes(u16 word) {
    return makeWord(lowByte(word), highByte(word));
}

/// Byte `index` of a value, 0 being the lowest.
constexpr u8 byteOf(u32 value, int index) {
    return lowByte(value >> 8 * index);
}

/// The value with its byte `index` replaced.
template <class T> constexpr T withByte(T value, int index, u8 byte) {
    return static_cast<T>((static_cast<u32>(value) & ~(0xFFu << 8 * index)) | u32{byte} << 8 * index);
}

/// Signed arithmetic that wraps around as a hardware counter does.
constexpr i32 wrappingAdd(i32 a, i32 b) {
    return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}

constexpr i32 wrappingSub(i32 a, i32 b) {
    return static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b));
}

} // namespace korvo
