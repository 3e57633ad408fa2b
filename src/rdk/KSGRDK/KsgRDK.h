#pragma once
// Links the postings a writer has written to the register's current document: each
// buffered posting gets an RD_LINK row (system 8) and is marked handed over in OB_KSIEG
// (BUDZET 'P'). A writer hands them over in its own transaction (przekaz): each posting is
// noted "to hand off" (OB_RDK_ZALEGLE) with the postings, so no kill can leave a stored
// posting that no later step finds. On the register's own database (the application's)
// the links and marks are written in that transaction as well; on another database send
// finishes them after the commit, and the next start finishes what a program that ended
// first left noted (dokonczZalegle).
#include <memory>
#include <vector>

#include "konta/TLstKsg.h"
#include "rdk/Detail.h"

namespace mng {
class TransactionDB;
}

namespace konta {

class KsgRDK {
public:
    KsgRDK();
    ~KsgRDK();
    KsgRDK(const KsgRDK&) = delete;
    KsgRDK& operator=(const KsgRDK&) = delete;

    void add(const TLstKsg& lista);
    // In the postings' transaction, before its commit: notes the buffered postings for the
    // register's current document and, when the register keeps its tables in the
    // application's database, writes their links and marks there and then. Nothing when the
    // register is not in use or has no current document. A failure of the links undoes only
    // them (send and the next start finish the notes) and is passed on; a failure of the
    // notes leaves the buffer to send.
    void przekaz(mng::TransactionDB& transakcja);
    // After the commit: finishes the postings przekaz noted, each in a transaction of its own
    // (a failure is passed on and what is left stays noted for the next start); postings
    // buffered without przekaz are linked and marked as before. The buffer is emptied in every
    // case but a failing link or mark, which is passed on.
    void send();
    void clear();
    bool isActive();
    void markPosting(const rdk::RLink& link);
    int size() const { return static_cast<int>(bufor_.size()); }

    // Hands over every posting left noted by a program that ended before it could; the
    // number handed over here. Nothing when none is noted or the register cannot be reached.
    // Each note is taken under a lock until it is dropped, so two programs finishing the
    // same notes link each posting once.
    static int dokonczZalegle();

    struct Zalegly {
        int idSystemu = 0;
        int rok = 0;
        int idKsg = 0;
        int idDok = 0;
    };

private:
    TLstKsg bufor_;
    std::vector<Zalegly> zalegle_;            // noted, to finish after the commit
    std::vector<rdk::RLink> przekazane_;      // linked in the postings' transaction
};

}  // namespace konta
