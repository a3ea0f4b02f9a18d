// Where snapshots, screenshots and recordings go, under the working directory.

#pragma once

#include "base/file.h"

namespace korvo {

inline constexpr const char* SNAPSHOT_FOLDER = "MemoryShot";
inline constexpr const char* SCREENSHOT_FOLDER = "shot";
inline constexpr const char* RECORDING_FOLDER = "sound";

/// A folder that cannot be made is reported when something is to be saved in it.
void createCaptureFolders();

/// Also by a link that leads nowhere.
bool isNameTaken(const Path& name);

/// The first of folder/stem_000.extension, folder/stem_001.extension, ... that is not taken.
Path firstFreeName(const char* folder, const char* stem, const char* extension);

} // namespace korvo
