// Memory snapshots: the whole machine in one file, but for the disk and the TOS, which it names.
//
// A file is a row of records, each a four-character tag, a little-endian length and that many bytes, with
// no header. Records may come in any order, and what a file lacks stays as it is in the machine.
//
// A save replaces the old file only once the new one is whole. A load checks the whole file first, so one
// that fails has changed nothing. Both belong between passes of the main loop.

#pragma once

#include "base/file.h"

namespace korvo {

/// Slots count from 0; the user and the file names count from 1.
inline constexpr int SNAPSHOT_SLOTS = 10;

/// Fails while no TOS is loaded: such a machine could not be resumed, and would cost the older snapshot.
Status snapshotSave(const Path& path);

/// Fails when the TOS cannot be loaded, or the disk that is to be ejected cannot be written back. A snapshot
/// whose own disk has gone loads with an empty drive, and so does one that names a file that is no disk
/// image, which the floppy message then names.
Status snapshotLoad(const Path& path);

Status snapshotSaveSlot(int slot);
/// Makes a cold reset first, once the file is known to be good.
Status snapshotLoadSlot(int slot);
Status snapshotEraseSlot(int slot);
/// Reads nothing but the slot's picture, into screenCapture.loadedThumbnail. A failure leaves that black.
Status snapshotReadSlotThumbnail(int slot);

/// The default snapshot carries the machine from one run of the program to the next.
Status snapshotSaveDefault();
/// Its picture becomes screenCapture.thumbnail. One that is refused, perhaps only because its TOS is away,
/// is set aside by the next save instead of being replaced.
Status snapshotLoadDefault();
/// The name under which that save will set the refused one aside, if the last load refused one.
std::optional<Path> snapshotDefaultSetAside();

} // namespace korvo
