// The disk in a drive. Its file is read once, when it is inserted, and the controller works on memory.
//
//   raw (.st)   plain sectors                  written back
//   MSA         run-length packed tracks       written back
//   DIM         a header and plain sectors     sector writes last until the disk is ejected
//   FDI         ID and data fields by track    write-protected
//
// A raw or MSA image in a ZIP archive or in a read-only file behaves like a DIM image.
//
// A raw file is written back so that it loads with the same layout, which may take blank tracks at its end.
// The rare disk that no raw file describes is refused, and can be rescued as an MSA file.
//
// Changes leave the drive in only three ways: saved, rescued or discarded. Whatever is refused here leaves
// its reason in `errorText`.

#pragma once

#include "disk/probe.h"

namespace korvo {

struct DiskImage {
    std::string errorText; ///< Of the last refusal; a later success does not clear it.
    bool loaded = false;
    DiskFormat format = DiskFormat::Raw;
    Surface surface;
    Bytes tail;            ///< What a raw file holds after its last whole track.
    bool writable = false; ///< Changes go back to the file.
    bool dirty = false;    ///< There are such changes.
    std::string path;
};

inline DiskImage driveA;

// For the user.

/// Ejects, then loads. After a failure `loaded` tells which of the two went wrong: it is set when the old
/// disk could not be written back and is still there, and clear when the new one could not be loaded.
Status insertDisk(DiskImage& disk, std::string path);

/// Writes changes back and ejects. If they cannot be written, the disk stays in the drive.
Status diskImageRelease(DiskImage& disk);

/// Ejects without writing anything.
void diskImageDiscard(DiskImage& disk);

/// Writes changes back, if there are any, and leaves the disk in the drive.
Status saveDiskImage(DiskImage& disk);

/// For a disk that saveDiskImage() failed on: saves it as a new file beside its own, else in the working
/// directory, else in the folder for temporary files, and returns that file's full path.
Result<Path> rescueDiskImage(DiskImage& disk);

// For the controller. Bytes are in the order in which they lie on the disk.

enum class WriteOutcome { Stored, NotFound, Protected };

/// Empty when the sector is not found. Valid until the disk changes.
ByteSpan readSector(DiskImage& disk, const SectorId& id);
/// Takes SECTOR_SIZE bytes.
WriteOutcome writeSector(DiskImage& disk, const SectorId& id, ByteSpan source);
/// Formats a track from the RAW_TRACK_SIZE bytes that the controller was given.
WriteOutcome writeTrack(DiskImage& disk, i32 track, i32 side, ByteSpan source);

} // namespace korvo
