#pragma once
// Tree of text nodes with an image index and an integer each; optionally kept sorted.
#include "ui/Control.h"

#include <functional>
#include <vector>

namespace ui {

// A node handle; valid while the node exists.
struct TreeNode {
    void* item = nullptr;
    explicit operator bool() const { return item != nullptr; }
    bool operator==(const TreeNode&) const = default;
};

class TreeView : public Control {
public:
    explicit TreeView(Component* owner, Control* parent = nullptr);
    // Adds a node under `parent` (a root node when parent is empty).
    TreeNode AddChild(TreeNode parent, const std::string& text, long long data = 0, int imageIndex = -1);
    void Delete(TreeNode node);
    void Clear();
    std::string NodeText(TreeNode node) const;
    void SetNodeText(TreeNode node, const std::string& text);
    long long NodeData(TreeNode node) const;
    int Level(TreeNode node) const;
    TreeNode NodeParent(TreeNode node) const;
    std::vector<TreeNode> Children(TreeNode node) const;  // empty node: the roots
    void SetNodeBold(TreeNode node, bool bold);
    void Expand(TreeNode node, bool all = false);
    void Collapse(TreeNode node);
    void FullExpand();
    void FullCollapse();
    TreeNode Selected() const;
    void SetSelected(TreeNode node);
    void SetSorted(bool on);
    void BeginUpdate();
    void EndUpdate();
    NotifyEvent OnChange;
};

}  // namespace ui
