#include "printing/text/SimpleParser.h"

bytes_array conv_handler::convert(const bytes_array& tag) { return tag; }

bytes_array simple_parser::parse(const bytes_array& input)
{
    bytes_array out;
    out.reserve(input.size());
    for (unsigned char c : input)
    {
        if (c == open_)
        {
            if (inTag_ && tag_.empty())
            {
                out.push_back(open_);
                inTag_ = false;
            }
            else
                inTag_ = true;
            tag_.clear();
        }
        else if (c == close_)
        {
            inTag_ = false;
            if (tag_.empty())
                out.push_back(close_);
            else
                out.append(handler_ ? handler_->convert(tag_) : tag_);
            tag_.clear();
        }
        else if (inTag_)
            tag_.push_back(c);
        else
            out.push_back(c);
    }
    return out;
}
