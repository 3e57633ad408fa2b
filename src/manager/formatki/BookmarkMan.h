#pragma once
// Goes back to the record that was current at construction, once: at restore or at the
// end of scope. An error of going back at the end of scope is swallowed (the dataset may
// have closed meanwhile).
#include "data/DataSet.h"

namespace mng {

class BookmarkMan {
public:
    explicit BookmarkMan(data::DataSet& dataSet);
    ~BookmarkMan();
    BookmarkMan(const BookmarkMan&) = delete;
    BookmarkMan& operator=(const BookmarkMan&) = delete;
    void restore();

private:
    data::DataSet& dataSet_;
    data::Bookmark bookmark_;
    bool released_ = false;
};

}  // namespace mng
