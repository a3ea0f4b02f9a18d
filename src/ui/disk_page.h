// The disk page: a tree of folders and archives, the floppy images of the one that is selected, and drive A.

#pragma once

#include "ui/folder_tree.h"

namespace korvo {

/// The texts under "Disk Information :".
struct DiskInformation {
    std::string filename{};
    std::string fileSize{};
    std::string fileFormat{};
    std::string tracks{};
    std::string sectors{};
    std::string sides{};
    std::string compression{};
    std::string writeFlush{};

    bool operator==(const DiskInformation&) const = default;
};

struct DiskPage {
    FolderTree tree;
    std::vector<std::string> images; ///< In the Directory setting's folder or archive.
    int selectedImage = -1;
    std::string diskSelectedPath; ///< Of the image that was clicked last, in whatever folder.
    DiskInformation information;
    bool treeHasKeyboard = true; ///< Otherwise the list of images has it.
};

inline DiskPage diskPage;

void diskPageOpen();
void diskPageDraw();

void diskPageSelectFolder(int item);
/// Probes the image, and inserts it if AutoInsertDiskA is set.
void diskPageClickImage(int image);

/// These two ask before they give up a changed disk that cannot be written back.
void diskPageInsertSelected();
void diskPageEject();

} // namespace korvo
