// The picture taken when F12 ends a run. The capture page shows it, every snapshot holds it ("SHOT"), and
// it can be saved as a GIF or a TGA file in the STE's 4,096 colours.

#pragma once

#include "base/file.h"
#include "base/snapshot_stream.h"
#include "host/host_frame.h"

namespace korvo {

inline constexpr i32 THUMBNAIL_WIDTH = FRAME_WIDTH / 2;
inline constexpr i32 THUMBNAIL_HEIGHT = FRAME_LINES;

/// X1R5G5B5 pixels, the bottom row first.
using Thumbnail = std::array<u16, std::size_t{THUMBNAIL_WIDTH} * THUMBNAIL_HEIGHT>;

struct ScreenCapture {
    Thumbnail thumbnail{};       ///< The last capture.
    Thumbnail loadedThumbnail{}; ///< From the snapshot that was read last.
    i32 colourCount = 0;         ///< Of the last capture. Black always counts.
};

inline ScreenCapture screenCapture;

/// Takes the frame drawn last. Keeps the old picture while the display is lost.
void screenshotCapture();

/// Writes `thumbnail` to a new file, as a TGA when it has too many colours for a GIF. `name` receives the
/// file's name, also on failure.
Status screenshotSave(bool gif, Path& name);

void screenshotSaveChunk(ByteWriter& out);
ChunkApply screenshotLoadChunk(ByteReader& in);

} // namespace korvo
