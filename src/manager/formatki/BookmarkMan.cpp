/*
 * Remembers a dataset's current record and returns to it at most once.
 */
#include "manager/formatki/BookmarkMan.h"

namespace mng {

BookmarkMan::BookmarkMan(data::DataSet& dataSet) : dataSet_(dataSet), bookmark_(dataSet.GetBookmark()) {}

BookmarkMan::~BookmarkMan()
{
    try
    {
        restore();
    }
    catch (...)
    {
    }
}

void BookmarkMan::restore()
{
    if (released_)
        return;
    // Set first, so the destructor does not repeat a jump that threw.
    released_ = true;
    const data::Bookmark b = bookmark_;
    dataSet_.FreeBookmark(bookmark_);
    dataSet_.GotoBookmark(b);
}

}  // namespace mng
