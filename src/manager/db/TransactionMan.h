#pragma once
// Scoped transaction guard. It starts a transaction only when none is active and decides
// by its mode whether it ends it:
//   'D' commit on commit(), roll back when left without it (only what it started);
//   'S' as 'D', but commit() leaves the started transaction open for the caller;
//   'N' never ends it;
//   'A' owns also a transaction that was already active.
#include <exception>

namespace mng {

template <class T>
class TransactionMan {
public:
    TransactionMan(T& handle, int mode, bool noStart = false) : handle_(&handle), mode_(mode) {
        owns_ = mode == 'A';
        if (handle.inTransaction()) return;
        if (!noStart) handle.startTransaction();
        owns_ = mode != 'N';
    }
    ~TransactionMan() {
        if (!owns_) return;
        try {
            handle_->rollback();
        } catch (...) {
        }
    }
    TransactionMan(const TransactionMan&) = delete;
    TransactionMan& operator=(const TransactionMan&) = delete;

    void commit() {
        if (!owns_) return;
        if (mode_ != 'S') handle_->commit();
        owns_ = false;
    }
    bool owns() const { return owns_; }

private:
    T* handle_;
    bool owns_ = false;
    int mode_;
};

}  // namespace mng
