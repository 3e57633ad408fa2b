#include "ui/TreeView.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace ui {

static QTreeWidget* tv(const Control* c) { return static_cast<QTreeWidget*>(detail::widgetOf(c)); }
static QTreeWidgetItem* it(TreeNode n) { return static_cast<QTreeWidgetItem*>(n.item); }

TreeView::TreeView(Component* owner, Control* parent) : Control(owner)
{
    auto* t = new QTreeWidget;
    t->setFocusPolicy(Qt::StrongFocus);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    detail::ControlAccess::setWidget(*this, t);
    impl()->clickFromMouse = false;
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this] {
        if (OnChange && !impl()->destroying)
            detail::guarded(this, [&] { OnChange(this); });
    });
    SetBounds(0, 0, 121, 97);
    if (parent)
        SetParent(parent);
}

TreeNode TreeView::AddChild(TreeNode parent, const std::string& text, long long data, int imageIndex)
{
    auto* item = parent ? new QTreeWidgetItem(it(parent)) : new QTreeWidgetItem(tv(this));
    item->setText(0, detail::qs(text));
    item->setData(0, Qt::UserRole, QVariant::fromValue(data));
    item->setData(0, Qt::UserRole + 1, imageIndex);
    return TreeNode{item};
}

void TreeView::Delete(TreeNode node) { delete it(node); }
void TreeView::Clear() { tv(this)->clear(); }
std::string TreeView::NodeText(TreeNode node) const { return node ? detail::ss(it(node)->text(0)) : std::string(); }
void TreeView::SetNodeText(TreeNode node, const std::string& text)
{
    if (node)
        it(node)->setText(0, detail::qs(text));
}
long long TreeView::NodeData(TreeNode node) const { return node ? it(node)->data(0, Qt::UserRole).toLongLong() : 0; }

int TreeView::Level(TreeNode node) const
{
    int level = 0;
    for (QTreeWidgetItem* p = node ? it(node)->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

TreeNode TreeView::NodeParent(TreeNode node) const { return TreeNode{node ? it(node)->parent() : nullptr}; }

std::vector<TreeNode> TreeView::Children(TreeNode node) const
{
    std::vector<TreeNode> out;
    if (node)
        for (int i = 0; i < it(node)->childCount(); ++i)
            out.push_back(TreeNode{it(node)->child(i)});
    else
        for (int i = 0; i < tv(this)->topLevelItemCount(); ++i)
            out.push_back(TreeNode{tv(this)->topLevelItem(i)});
    return out;
}

void TreeView::SetNodeBold(TreeNode node, bool bold)
{
    if (!node)
        return;
    QFont f = it(node)->font(0);
    f.setBold(bold);
    it(node)->setFont(0, f);
}

void TreeView::Expand(TreeNode node, bool all)
{
    if (!node)
        return;
    if (all)
        tv(this)->expandRecursively(tv(this)->indexFromItem(it(node)));
    else
        it(node)->setExpanded(true);
}
void TreeView::Collapse(TreeNode node)
{
    if (node)
        it(node)->setExpanded(false);
}
void TreeView::FullExpand() { tv(this)->expandAll(); }
void TreeView::FullCollapse() { tv(this)->collapseAll(); }
TreeNode TreeView::Selected() const { return TreeNode{tv(this)->currentItem()}; }
void TreeView::SetSelected(TreeNode node) { tv(this)->setCurrentItem(it(node)); }

void TreeView::SetSorted(bool on)
{
    tv(this)->setSortingEnabled(on);
    if (on)
        tv(this)->sortItems(0, Qt::AscendingOrder);
}

void TreeView::BeginUpdate() { tv(this)->setUpdatesEnabled(false); }
void TreeView::EndUpdate() { tv(this)->setUpdatesEnabled(true); }

}  // namespace ui
