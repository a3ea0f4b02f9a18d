// Tells an image file's format and geometry from its first sector and its size.

#pragma once

#include "disk/tracks.h"
#include "disk/zip_stream.h"

namespace korvo {

enum class DiskFormat { Raw, Msa, Dim, Fdi };

struct DiskImageInfo {
    Geometry geometry; ///< An FDI image has no sector count.
    u64 fileSize = 0;
    float fillPercent = 100; ///< The file's size against its disk's, at most 100.
    bool writable = false;   ///< A raw or MSA file of its own that is not read-only.
    DiskFormat format = DiskFormat::Raw;
};

/// `path` may name a member of an archive, as for openImageFile().
Result<DiskImageInfo> probeDiskImage(const std::string& path);
Result<DiskImageInfo> probeDiskImage(const ZipStream& file);

/// Whether a file's name ends as an image's does, whatever the case of its letters.
bool hasImageEnding(std::string_view name);
/// Whether a path that comes from outside may be put into a drive: an image by its name's ending, or a member
/// of an archive, which is never written to. Any other file would have sectors written over its contents.
bool namesDiskImage(const std::string& path);

/// The geometry with which these bytes would load as a raw image, if they would.
std::optional<Geometry> probeRawImage(ByteSpan file);

} // namespace korvo
