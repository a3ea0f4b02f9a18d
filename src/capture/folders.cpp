/*
 * Makes the capture folders and finds unused names in them by counting up from 0.
 */
#include "capture/folders.h"

#include "base/text.h"

namespace korvo {

void createCaptureFolders() {
    std::error_code ignored;
    for (const char* folder : {SCREENSHOT_FOLDER, RECORDING_FOLDER, SNAPSHOT_FOLDER})
        std::filesystem::create_directory(folder, ignored);
}

bool isNameTaken(const Path& name) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(name, ignored));
}

Path firstFreeName(const char* folder, const char* stem, const char* extension) {
    for (int number = 0;; ++number) {
        // Three digits are only the least width: 7 gives 007, and 1000 follows 999. The name is
        // not reserved, since nothing is created here.
        Path name = formatText("%s/%s_%03d.%s", folder, stem, number, extension);
        if (!isNameTaken(name))
            return name;
    }
}

} // namespace korvo
