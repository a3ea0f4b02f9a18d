// Reads a plain file or one member of a ZIP archive, so that the image code need not care which.
//
// An archive is walked through its local headers, from its first byte; the central directory is never
// read. Stored and deflated members can be read, but not encrypted ones, nor those whose header
// leaves their size open.

#pragma once

#include "base/file.h"

namespace korvo {

struct ZipStream {
    Path archive; ///< Or the plain file.
    bool isMember = false;
    std::string name; ///< As stored, with its folders. Never to be used as a host path.
    u16 flags = 0;
    u16 method = 0;
    u32 crc = 0;
    u64 dataOffset = 0;
    u64 compressedSize = 0;
    u64 size = 0;
};

/// Opens "games/disks.zip/folder/name.st" as that member, whatever the case of its letters. Any other path
/// gives the file itself or, if that is an archive, its first member.
Result<ZipStream> openImageFile(const std::string& path);
/// Whether openImageFile() takes the path for a member of an archive that is there.
bool isArchiveMember(const std::string& path);

/// The first `limit` bytes. A member that is read to its end must match its CRC.
Result<Bytes> zipRead(const ZipStream& stream, std::size_t limit);

/// The names of an archive's members, in their order. None if the file is no archive.
std::vector<std::string> zipEntryNames(const Path& archive);

bool startsLikeZip(ByteSpan file);

} // namespace korvo
