#include "ui/Image.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QStyle>

namespace ui {

static QLabel* il(const Control* c) { return static_cast<QLabel*>(detail::widgetOf(c)); }

Image::Image(Component* owner, Control* parent) : Control(owner)
{
    auto* l = new QLabel;
    l->setFocusPolicy(Qt::NoFocus);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detail::ControlAccess::setWidget(*this, l);
    impl()->tabStop = false;
    SetBounds(0, 0, 105, 105);
    if (parent)
        SetParent(parent);
}

bool Image::LoadFromFile(const std::string& path)
{
    QPixmap pm(detail::qs(path));
    il(this)->setPixmap(pm);
    return !pm.isNull();
}

void Image::SetIcon(StdIcon icon, int size)
{
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (icon)
    {
    case StdIcon::None:
        il(this)->clear();
        return;
    case StdIcon::Information: sp = QStyle::SP_MessageBoxInformation; break;
    case StdIcon::Question: sp = QStyle::SP_MessageBoxQuestion; break;
    case StdIcon::Warning: sp = QStyle::SP_MessageBoxWarning; break;
    case StdIcon::Error: sp = QStyle::SP_MessageBoxCritical; break;
    }
    il(this)->setPixmap(QApplication::style()->standardIcon(sp).pixmap(size, size));
}

void Image::SetStretch(bool on) { il(this)->setScaledContents(on); }
void Image::SetCenter(bool on)
{
    il(this)->setAlignment(on ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}
void Image::SetTransparent(bool on) { il(this)->setAutoFillBackground(!on); }
bool Image::Empty() const { return il(this)->pixmap().isNull(); }

}  // namespace ui
