/*
 * Moves records between a deque and datasets, row by row. The loops, cursor moves and posting are
 * here, while a subclass supplies the field mapping by overriding the hooks, which by default
 * write nothing and read T().
 */
#pragma once
// List of records that move to and from datasets: one appended row per record, or the
// rows of a dataset (optionally under a master row) read into the list.
#include <deque>

#include "data/DataSet.h"

template <class T>
class KQueue : public std::deque<T> {
public:
    virtual ~KQueue() = default;

    virtual void Valid(const T&, const T&) {}
    virtual void ToDSMaster(data::DataSet&) const {}
    virtual void FromDSMaster(data::DataSet&) {}
    virtual void ToDS(data::DataSet&, const T&) const {}
    virtual T FromDS(data::DataSet&) { return T(); }

    virtual void ToDataSetDM(data::DataSet& master, data::DataSet& detail) const {
        // The master row is posted before the first detail row is appended.
        master.Append();
        ToDSMaster(master);
        master.Post();
        for (const T& r : *this) {
            // Tested inside the loop, so an empty list does not open the detail dataset.
            if (!detail.Active()) detail.Open();
            detail.Append();
            ToDS(detail, r);
            detail.Post();
        }
    }

    virtual void FromDataSetDM(data::DataSet& master, data::DataSet& detail) {
        this->clear();
        FromDSMaster(master);
        czytaj(detail);
    }

    virtual void ToDataSet(data::DataSet& ds) const {
        for (const T& r : *this) {
            try {
                ds.Append();
                ToDS(ds, r);
                ds.Post();
            } catch (...) {
                // Drops the half-filled row; rows posted earlier stay, and the caller still gets
                // the exception.
                ds.Cancel();
                throw;
            }
        }
    }

    virtual void FromDataSet(data::DataSet& ds) {
        this->clear();
        czytaj(ds);
    }

private:
    void czytaj(data::DataSet& ds) {
        data::Bookmark b = ds.GetBookmark();
        ds.First();
        while (!ds.Eof()) {
            this->push_back(FromDS(ds));
            ds.Next();
        }
        // The reading loop leaves the cursor at the end, so the caller's position is restored if
        // the bookmark still holds.
        if (ds.BookmarkValid(b)) ds.GotoBookmark(b);
        ds.FreeBookmark(b);
    }
};
