// What a device needs to put itself into a snapshot and to take itself out again.
//
// A chunk lists its fields once, in a function that takes either stream and passes them to
// snapshotFields(). Its loader changes nothing: it reads into a copy and returns the step that makes the
// copy the device's state. Those steps run only when the whole file has been found good.

#pragma once

#include "base/byte_stream.h"

#include <array>
#include <functional>
#include <string>
#include <type_traits>

namespace korvo {

using ChunkApply = std::function<void()>;
using ChunkSaveFn = void (*)(ByteWriter& out);
/// Reads exactly the chunk's data, version first. Refuses the chunk by failing the reader.
using ChunkLoadFn = ChunkApply (*)(ByteReader& in);

void snapshotWriteLong(ByteWriter& out, u32 value);
u32 snapshotReadLong(ByteReader& in);

void snapshotWriteBytes(ByteWriter& out, ByteSpan data);
void snapshotReadBytes(ByteReader& in, std::span<u8> data);

/// A length that counts the closing NUL, the characters, the NUL.
void snapshotWriteString(ByteWriter& out, std::string_view text);
std::string snapshotReadString(ByteReader& in);

/// The raw length, the packed length, the LZO1X data.
void snapshotWritePacked(ByteWriter& out, ByteSpan data);
/// Fails the reader when the block is damaged or holds more than `capacity` bytes.
Bytes snapshotReadPacked(ByteReader& in, std::size_t capacity);

/// Numbers, flags and enumerations all take a long, whatever their width in memory.
template <class T>
concept SnapshotNumber = std::is_integral_v<T> || std::is_enum_v<T>;

template <SnapshotNumber T> void snapshotField(ByteWriter& out, const T& field) {
    snapshotWriteLong(out, static_cast<u32>(field));
}

template <SnapshotNumber T> void snapshotField(ByteReader& in, T& field) {
    field = static_cast<T>(snapshotReadLong(in));
}

template <std::size_t N> void snapshotField(ByteWriter& out, const std::array<u8, N>& field) {
    snapshotWriteBytes(out, field);
}

template <std::size_t N> void snapshotField(ByteReader& in, std::array<u8, N>& field) {
    snapshotReadBytes(in, field);
}

inline void snapshotField(ByteWriter& out, const std::string& field) {
    snapshotWriteString(out, field);
}

inline void snapshotField(ByteReader& in, std::string& field) {
    field = snapshotReadString(in);
}

template <class Stream, class... Field> void snapshotFields(Stream& stream, Field&... fields) {
    (snapshotField(stream, fields), ...);
}

/// Saving, writes `current`; loading, reads the stored version. Returns the version of what follows.
template <class Stream> u32 snapshotVersion(Stream& stream, u32 current) {
    snapshotField(stream, current);
    return current;
}

} // namespace korvo
