#include "ui/ImageList.h"

#include "ui/Button.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <vector>

namespace ui {

struct ImageList::Impl {
    std::vector<QPixmap> pictures;
};

ImageList::ImageList(Component* owner, int width, int height)
    : Component(owner), d_(std::make_unique<Impl>()), width_(width), height_(height)
{
}

ImageList::~ImageList() = default;

int ImageList::Count() const { return int(d_->pictures.size()); }

int ImageList::AddFile(const std::string& path)
{
    QPixmap pm(detail::qs(path));
    if (pm.isNull())
        return -1;
    d_->pictures.push_back(pm.scaled(width_, height_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

int ImageList::AddIcon(StdIcon icon)
{
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (icon)
    {
    case StdIcon::Question: sp = QStyle::SP_MessageBoxQuestion; break;
    case StdIcon::Warning: sp = QStyle::SP_MessageBoxWarning; break;
    case StdIcon::Error: sp = QStyle::SP_MessageBoxCritical; break;
    default: break;
    }
    d_->pictures.push_back(QApplication::style()->standardIcon(sp).pixmap(width_, height_));
    return Count() - 1;
}

int ImageList::AddGlyph(StdGlyph glyph)
{
    QStyle::StandardPixmap sp = QStyle::SP_DialogOkButton;
    switch (glyph)
    {
    case StdGlyph::Ok: sp = QStyle::SP_DialogOkButton; break;
    case StdGlyph::Cancel: sp = QStyle::SP_DialogCancelButton; break;
    case StdGlyph::Yes: sp = QStyle::SP_DialogYesButton; break;
    case StdGlyph::No: sp = QStyle::SP_DialogNoButton; break;
    case StdGlyph::Ignore: sp = QStyle::SP_DialogDiscardButton; break;
    case StdGlyph::Retry: sp = QStyle::SP_BrowserReload; break;
    case StdGlyph::Help: sp = QStyle::SP_DialogHelpButton; break;
    case StdGlyph::Close: sp = QStyle::SP_DialogCloseButton; break;
    }
    d_->pictures.push_back(QApplication::style()->standardIcon(sp).pixmap(width_, height_));
    return Count() - 1;
}

void ImageList::Clear() { d_->pictures.clear(); }

bool ImageList::GetGlyph(int index, Button& button) const
{
    if (index < 0 || index >= Count())
        return false;
    auto* b = qobject_cast<QAbstractButton*>(detail::widgetOf(&button));
    if (!b)
        return false;
    b->setIcon(QIcon(d_->pictures[std::size_t(index)]));
    b->setIconSize(QSize(width_, height_));
    return true;
}

bool ImageList::GetImage(int index, Image& image) const
{
    if (index < 0 || index >= Count())
        return false;
    static_cast<QLabel*>(detail::widgetOf(&image))->setPixmap(d_->pictures[std::size_t(index)]);
    return true;
}

}  // namespace ui
