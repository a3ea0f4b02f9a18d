/*
 * Keeps a tree as a flat list of the rows that show, and reads the host's folders for it. An
 * item's descendants follow it directly and have a greater depth; expand, collapse and walkTo all
 * rely on that order. treeOpen makes the roots and unfolds the way to a path, and treeToggle
 * changes one item later. The selection is an index, so it has to be shifted whenever rows above
 * it come or go.
 */
#include "ui/folder_tree.h"

#include "base/text.h"
#include "platform/user_folder.h"

#include <algorithm>

namespace korvo {
namespace {

namespace fs = std::filesystem;

bool comesBefore(const std::string& a, const std::string& b) {
    // Names that differ only in case are ordered by their exact characters, so "Disk" comes before
    // "disk" whatever order the folder gave them in.
    return equalsNoCase(a, b) ? a < b : lessNoCase(a, b);
}

std::string withFinalSlash(std::string path) {
    return path.ends_with('/') ? std::move(path) : path + '/';
}

std::vector<TreeItem> childrenOf(const TreeItem& parent) {
    std::vector<TreeItem> children;
    const auto add = [&](const std::string& name, bool isArchive) {
        children.push_back({name, parent.path + name + '/', parent.depth + 1, isArchive});
    };
    const FolderContents contents = readFolder(parent.path);
    for (const std::string& name : contents.folders)
        add(name, false);
    for (const std::string& name : contents.files)
        if (endsWithNoCase(name, ".zip"))
            add(name, true);
    // Folders and archives were added one kind after the other; this mixes them into a single
    // alphabetical order.
    std::ranges::sort(children, comesBefore, &TreeItem::name);
    return children;
}

void expand(FolderTree& tree, int item) {
    const std::vector<TreeItem> children = childrenOf(tree.items[item]);
    // A folder that turns out empty isn't marked as expanded and loses its expand button.
    tree.items[item].expanded = tree.items[item].hasChildren = !children.empty();
    tree.items.insert(tree.items.begin() + item + 1, children.begin(), children.end());
    // With item 2 expanded into three children, a selected row 5 becomes row 8.
    if (tree.selected > item)
        tree.selected += static_cast<int>(children.size());
}

void collapse(FolderTree& tree, int item) {
    const auto first = tree.items.begin() + item + 1;
    const auto isOutside = [&](const TreeItem& other) { return other.depth <= tree.items[item].depth; };
    // Counts the rows down to the next one that is no deeper, so expanded folders further in go as
    // well.
    const auto hidden = static_cast<int>(std::find_if(first, tree.items.end(), isOutside) - first);
    tree.items[item].expanded = false;
    tree.items.erase(first, first + hidden);
    if (tree.selected > item)
        tree.selected = tree.selected > item + hidden ? tree.selected - hidden : -1;
}

/// Each step down leaves the next level's items straight ahead, so one pass over the items will do.
void walkTo(FolderTree& tree, const std::string& path) {
    int depth = 0;
    // An item of another depth means that the level is exhausted without a match, which ends the
    // walk with nothing selected.
    for (int item = 0; item < std::ssize(tree.items) && tree.items[item].depth == depth; ++item) {
        if (path == tree.items[item].path) {
            tree.selected = item;
            return;
        }
        // Both paths end with "/", so "/home/me/" isn't taken for the start of "/home/me2/".
        if (path.starts_with(tree.items[item].path)) {
            expand(tree, item);
            ++depth;
        }
    }
}

} // namespace

FolderContents readFolder(const Path& folder) {
    FolderContents contents;
    std::error_code error;
    // The overloads with an error code don't throw. An error ends the loop and keeps the names
    // read so far.
    for (fs::directory_iterator entry(folder, error); !error && entry != end(entry); entry.increment(error)) {
        // Separate from the loop's error, so that a dead link is merely left out and doesn't end
        // the reading.
        std::error_code unreachable;
        std::string name = entry->path().filename();
        if (entry->is_regular_file(unreachable))
            contents.files.push_back(std::move(name));
        else if (entry->is_directory(unreachable) && !name.starts_with('.'))
            contents.folders.push_back(std::move(name));
    }
    sortNames(contents.folders);
    sortNames(contents.files);
    return contents;
}

void sortNames(std::vector<std::string>& names) {
    std::ranges::sort(names, comesBefore);
}

FolderTree treeOpen(std::string path) {
    FolderTree tree;
    // A home of "/" would only repeat the second root. Home comes first, so walkTo finds paths
    // below it there and not by way of "/".
    if (const std::string home = userHomeFolder(); home != "/")
        tree.items.push_back({home, withFinalSlash(home)});
    tree.items.push_back({"/", "/"});
    if (!path.empty())
        walkTo(tree, withFinalSlash(std::move(path)));
    return tree;
}

// The rows after the item move, so indexes into the items that were taken before this call may no
// longer fit.
void treeToggle(FolderTree& tree, int item) {
    if (tree.items[item].expanded)
        collapse(tree, item);
    else
        expand(tree, item);
}

} // namespace korvo
