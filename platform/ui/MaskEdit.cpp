#include "ui/MaskEdit.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"

#include <QLineEdit>

namespace ui {

MaskEdit::MaskEdit(Component* owner, Control* parent) : Edit(owner, parent) {}

std::string MaskEdit::toQtMask(const std::string& mask, bool& keepLiterals)
{
    // Split "mask;keep;blank" from the right: the mask itself may hold ';' escaped.
    std::u32string m = core::toU32(mask);
    char32_t blank = U'_';
    keepLiterals = true;
    std::vector<std::u32string> parts;
    std::u32string cur;
    for (std::size_t i = 0; i < m.size(); ++i)
    {
        if (m[i] == U'\\' && i + 1 < m.size())
        {
            cur += m[i];
            cur += m[++i];
        }
        else if (m[i] == U';')
        {
            parts.push_back(cur);
            cur.clear();
        }
        else
            cur += m[i];
    }
    parts.push_back(cur);
    if (parts.size() >= 2 && !parts[1].empty())
        keepLiterals = parts[1][0] != U'0';
    if (parts.size() >= 3 && !parts[2].empty())
        blank = parts[2][0];
    std::u32string out;
    const std::u32string& src = parts[0];
    for (std::size_t i = 0; i < src.size(); ++i)
    {
        const char32_t c = src[i];
        switch (c)
        {
        case U'0': out += U'9'; break;  // required digit
        case U'9': out += U'0'; break;  // optional digit
        case U'#': out += U'#'; break;
        case U'L': out += U'A'; break;
        case U'l': out += U'a'; break;
        case U'A': out += U'N'; break;
        case U'a': out += U'n'; break;
        case U'C': out += U'X'; break;
        case U'c': out += U'x'; break;
        case U'>':
        case U'<': out += c; break;
        case U'!': break;  // blanks trimmed on the left: Qt keeps them as typed
        case U'\\':
            if (i + 1 < src.size())
            {
                out += U'\\';
                out += src[++i];
            }
            break;
        default:
            // Qt's own mask letters are literals here.
            if (std::u32string(U"AaNnXx90Dd#HhBb><!{}[]").find(c) != std::u32string::npos)
                out += U'\\';
            out += c;
            break;
        }
    }
    out += U';';
    out += blank;
    return core::fromU32(out);
}

void MaskEdit::SetEditMask(const std::string& mask)
{
    mask_ = mask;
    auto* e = static_cast<QLineEdit*>(detail::widgetOf(this));
    e->setInputMask(mask.empty() ? QString() : detail::qs(toQtMask(mask, keepLiterals_)));
}

std::string MaskEdit::EditText() const
{
    return detail::ss(static_cast<QLineEdit*>(detail::widgetOf(this))->displayText());
}

std::string MaskEdit::Caption() const
{
    if (mask_.empty())
        return Edit::Caption();
    bool keep = true;
    const std::u32string qtMask = core::toU32(toQtMask(mask_, keep));
    const std::u32string shown = core::toU32(EditText());
    const char32_t blank = qtMask.back();
    // Walk the mask beside the shown text: input positions give their characters (blanks
    // as spaces); literals are kept only when the mask says so.
    std::u32string out;
    std::size_t pos = 0;
    for (std::size_t i = 0; i + 2 < qtMask.size() && pos < shown.size(); ++i)
    {
        const char32_t m = qtMask[i];
        if (m == U'>' || m == U'<' || m == U'!')
            continue;
        bool literal = true;
        if (m == U'\\')
            ++i;
        else if (std::u32string(U"AaNnXx90Dd#HhBb").find(m) != std::u32string::npos)
            literal = false;
        const char32_t c = shown[pos++];
        if (!literal)
            out += c == blank ? U' ' : c;
        else if (keep)
            out += c;
    }
    return core::TrimRight(core::fromU32(out));
}

}  // namespace ui
