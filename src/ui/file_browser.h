// The modal box in which a file is chosen, by walking the folders or by typing its path.

#pragma once

#include "ui/folder_tree.h"

#include <functional>

namespace korvo {

struct BrowserEntry {
    std::string name;
    bool isFolder = false;
};

struct FileBrowser {
    bool open = false;
    std::string title;
    std::function<void(const std::string& path)> onChosen;

    Path folder; ///< Is kept for the next time. The working directory never changes.
    std::vector<BrowserEntry> entries;
    int selected = -1; ///< Typing ends the selection.
    std::string typed;
    std::string complaint; ///< About what was typed.
};

inline FileBrowser fileBrowser;

void browserOpen(std::string title, std::function<void(const std::string& path)> onChosen);
void browserDraw();

void browserSelect(int entry);
/// Goes to the selected entry, or else to what has been typed.
void browserAccept();
/// Enters a folder, or closes the box and chooses a file. `name` counts from the folder on show, unless it
/// starts with "/" or, for the home folder, "~".
void browserGo(const std::string& name);

} // namespace korvo
