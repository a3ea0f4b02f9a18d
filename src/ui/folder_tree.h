// The host's folders as a tree, in which ZIP archives pass for folders. A folder is read when it is
// expanded and no sooner, so a loop of links is only as deep as the user cares to go.

#pragma once

#include "base/file.h"

namespace korvo {

/// Names in alphabetical order. Links count as what they lead to; hidden folders are left out.
struct FolderContents {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

/// As much as can be read, which may be nothing.
FolderContents readFolder(const Path& folder);

void sortNames(std::vector<std::string>& names);

struct TreeItem {
    std::string name;
    std::string path; ///< Ends with "/".
    int depth = 0;
    bool isArchive = false;
    bool hasChildren = !isArchive; ///< Until expanding it has shown otherwise.
    bool expanded = false;
};

struct FolderTree {
    std::vector<TreeItem> items; ///< Those that show, from top to bottom.
    int selected = -1;           ///< None while the selected item is folded away.
};

/// The roots are the home folder and "/". The tree is expanded towards `path`, which is selected if it
/// is found.
FolderTree treeOpen(std::string path);

/// Expands an item, or collapses it.
void treeToggle(FolderTree& tree, int item);

} // namespace korvo
