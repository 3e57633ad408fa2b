#pragma once
// A list of pictures of one size (icons 32x32, button glyphs 18x18); a picture is copied
// into a button's glyph or an image control by index.
#include "ui/Component.h"
#include "ui/Image.h"

#include <memory>
#include <string>

namespace ui {

class Button;

enum class StdGlyph { Ok, Cancel, Yes, No, Ignore, Retry, Help, Close };

class ImageList : public Component {
public:
    ImageList(Component* owner, int width, int height);
    ~ImageList() override;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const;
    // Each returns the new picture's index, or -1 when a file cannot be read.
    int AddFile(const std::string& path);
    int AddIcon(StdIcon icon);
    int AddGlyph(StdGlyph glyph);
    void Clear();
    // Copies picture `index` into the control; false for an index out of range.
    bool GetGlyph(int index, Button& button) const;
    bool GetImage(int index, Image& image) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    int width_;
    int height_;
};

}  // namespace ui
