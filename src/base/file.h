#pragma once

#include "base/result.h"
#include "base/types.h"

#include <filesystem>

namespace korvo {

using Path = std::filesystem::path;

/// The most characters in the path of a disk or TOS image.
inline constexpr std::size_t MAX_IMAGE_PATH = 259;

/// Reads a regular file from `offset` on, `limit` bytes at most. Devices, pipes and folders are refused,
/// since opening or reading them may never end.
Result<Bytes> readFile(const Path& path, std::size_t limit, u64 offset = 0);

/// Creates or replaces a file so that a failure, a kill or a power cut leaves either the old file or the
/// new one. Follows symbolic links, keeps the old file's permissions and refuses a read-only file. The new
/// version is written beside the old as ".NAME.korvo-tmp", which a kill may leave and the next save reuses.
Status replaceFile(const Path& path, ByteSpan contents);

/// True for an existing file that its owner has protected or that this user may not write.
bool isReadOnlyFile(const Path& path);

} // namespace korvo
