/*
 * Runs one Firebird transaction at a time through a handle that is null while nothing is active.
 * start builds a parameter block from the stored options and fills the handle; commit and rollback
 * close the cursors of the statements registered in users, end the server transaction and clear
 * the handle, while the retaining forms leave cursors and handle alone. Transaction keeps its
 * state registered with the Database for as long as it exists.
 */
#include "sql/Transaction.h"

#include "sql/Database.h"
#include "sql/EIBInterBaseError.h"
#include "sql/FbInternal.h"

#include <ibase.h>

#include <vector>

namespace sql {

using namespace Firebird;

void closeStatementCursor(StatementImpl& s);  // Statement.cpp
void forgetTransaction(StatementImpl& s);     // Statement.cpp

ITransaction* TransactionImpl::active(const std::string& sqlText) const
{
    (void)sqlText;
    if (!tra)
        throw EIBClientError("Transakcja nie jest aktywna");
    return tra;
}

void TransactionImpl::closeCursors()
{
    // The loop walks a copy, so closing a cursor may change users without invalidating the
    // iteration.
    for (StatementImpl* s : std::vector<StatementImpl*>(users.begin(), users.end()))
        closeStatementCursor(*s);
}

// Ends the transaction; errors of a rollback are swallowed (used on detach and destruction).
void TransactionImpl::end(bool commit)
{
    if (!tra)
        return;
    closeCursors();
    FbStatus st;
    if (commit) {
        tra->commit(&st);
        // Raises before the handle is cleared, so after a failed commit tra is still set.
        st.check(db.get());
    } else {
        tra->rollback(&st);
        // A successful rollback releases the interface itself; after a failed one the reference is
        // still held and has to be dropped here.
        if (st.failed())
            tra->release();
    }
    tra = nullptr;
}

Transaction::Transaction(Database& database, TransactionOptions options)
    : impl_(std::make_unique<TransactionImpl>())
{
    impl_->owner = this;
    impl_->db = database.impl();
    impl_->options = options;
    impl_->db->transactions.insert(impl_.get());
}

Transaction::~Transaction()
{
    // An exception leaving a destructor would end the program, so one raised while closing cursors
    // stops here.
    try {
        impl_->end(false);
    } catch (...) {
    }
    for (StatementImpl* s : std::vector<StatementImpl*>(impl_->users.begin(), impl_->users.end()))
        forgetTransaction(*s);
    // The set holds a raw pointer, so the entry must go before impl_ is destroyed.
    impl_->db->transactions.erase(impl_.get());
}

void Transaction::start()
{
    if (impl_->tra)
        throw EIBClientError("Transakcja jest już aktywna!");
    IAttachment* att = impl_->db->attachment();
    FbStatus st;
    IXpbBuilder* tpb = fbUtil()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    st.check(impl_->db.get());
    const TransactionOptions& o = impl_->options;
    switch (o.isolation) {
    case Isolation::ReadCommitted:
        tpb->insertTag(&st, isc_tpb_read_committed);
        // With rec_version a reader takes the latest committed version of a row even when a newer
        // uncommitted one exists.
        tpb->insertTag(&st, isc_tpb_rec_version);
        break;
    case Isolation::Snapshot:
        tpb->insertTag(&st, isc_tpb_concurrency);
        break;
    case Isolation::SnapshotTableStability:
        tpb->insertTag(&st, isc_tpb_consistency);
        break;
    }
    tpb->insertTag(&st, o.wait ? isc_tpb_wait : isc_tpb_nowait);
    tpb->insertTag(&st, o.readOnly ? isc_tpb_read : isc_tpb_write);
    ITransaction* tra = nullptr;
    if (!st.failed())
        tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    // The builder is disposed of before the check, because a raise there would otherwise leak it.
    tpb->dispose();
    st.check(impl_->db.get());
    impl_->tra = tra;
}

void Transaction::commit()
{
    if (!impl_->tra)
        return;
    impl_->closeCursors();
    FbStatus st;
    impl_->tra->commit(&st);
    st.check(impl_->db.get());  // a failed commit leaves the transaction active
    impl_->tra = nullptr;
}

void Transaction::commitRetaining()
{
    if (!impl_->tra)
        return;
    FbStatus st;
    // The handle stays set, so isActive is still true afterwards.
    impl_->tra->commitRetaining(&st);
    st.check(impl_->db.get());
}

void Transaction::rollback()
{
    if (!impl_->tra)
        return;
    impl_->closeCursors();
    FbStatus st;
    impl_->tra->rollback(&st);
    if (st.failed()) {
        // A transaction whose rollback fails (connection lost) is gone for us anyway.
        impl_->tra->release();
        impl_->tra = nullptr;
        st.check(impl_->db.get());
    }
    impl_->tra = nullptr;
}

void Transaction::rollbackRetaining()
{
    if (!impl_->tra)
        return;
    FbStatus st;
    impl_->tra->rollbackRetaining(&st);
    st.check(impl_->db.get());
}

bool Transaction::isActive() const { return impl_->tra != nullptr; }
const TransactionOptions& Transaction::options() const { return impl_->options; }
void Transaction::setOptions(const TransactionOptions& options) { impl_->options = options; }

}  // namespace sql
