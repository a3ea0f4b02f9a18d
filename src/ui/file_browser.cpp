/*
 * Holds the state of the file box in the global fileBrowser and moves it from folder to folder
 * until a file is chosen. browserAccept turns the selected entry or the typed text into a name for
 * browserGo, which either shows that folder, complains, or closes the box and passes the path to
 * onChosen.
 */
#include "ui/file_browser.h"

#include "platform/user_folder.h"
#include "ui/captions.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;

void showFolder(const Path& folder) {
    // Drops a final slash: "/a/b/" has no filename, and its parent path is "/a/b". The root stays
    // "/".
    fileBrowser.folder = folder.has_filename() ? folder : folder.parent_path();
    fileBrowser.entries.clear();
    const FolderContents contents = readFolder(folder);
    for (const std::string& name : contents.folders)
        fileBrowser.entries.push_back({name, true});
    // readFolder leaves out hidden folders but not hidden files. Those can still be reached by
    // typing their names.
    for (const std::string& name : contents.files)
        if (!name.starts_with('.'))
            fileBrowser.entries.push_back({name, false});
    fileBrowser.selected = -1;
    fileBrowser.typed.clear();
    fileBrowser.complaint.clear();
}

Path resolve(const std::string& name) {
    const bool fromHome = name == "~" || name.starts_with("~/");
    // An absolute name replaces the folder when joined to it. Normalizing works on the text alone:
    // ".." in "/a/b" gives "/a/", whose slash showFolder removes.
    return (fromHome ? userHomeFolder().concat(name.substr(1)) : fileBrowser.folder / name)
        .lexically_normal();
}

} // namespace

void browserOpen(std::string title, std::function<void(const std::string& path)> onChosen) {
    fileBrowser.open = true;
    fileBrowser.title = std::move(title);
    fileBrowser.onChosen = std::move(onChosen);
    std::error_code ignored;
    // The folder is empty the first time, and a kept one may have vanished since.
    showFolder(fs::is_directory(fileBrowser.folder, ignored) ? fileBrowser.folder
                                                             : fs::current_path(ignored));
}

void browserSelect(int entry) {
    fileBrowser.selected = entry;
    fileBrowser.typed = asUtf8(fileBrowser.entries[entry].name);
    fileBrowser.complaint.clear();
}

void browserAccept() {
    const int entry = fileBrowser.selected;
    // The "./" keeps an entry that is really called "~" from being taken for the home folder. With
    // nothing selected or typed, the folder on show is read again.
    browserGo(entry >= 0 ? "./" + fileBrowser.entries[entry].name : fileBrowser.typed);
}

void browserGo(const std::string& name) {
    const Path path = resolve(name);
    std::error_code error;
    // A path that doesn't exist is reported as an error too, and leaves the box open on its
    // folder.
    const fs::file_status status = fs::status(path, error);
    if (error) {
        fileBrowser.complaint = path.string() + ": " + error.message();
    } else if (fs::is_directory(status)) {
        showFolder(path);
    } else {
        fileBrowser.open = false;
        fileBrowser.onChosen(path);
    }
}

} // namespace korvo
