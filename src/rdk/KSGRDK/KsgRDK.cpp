#include "rdk/KSGRDK/KsgRDK.h"

#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "rdk/Detail.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"

namespace konta {

KsgRDK::KsgRDK() : zapytanie_(std::make_unique<mng::QueryDB>()) {}

KsgRDK::~KsgRDK() = default;

void KsgRDK::add(const TLstKsg& lista) {
    for (const TKsiegowanie& k : lista) bufor_.push_back(k);
}

void KsgRDK::clear() { bufor_.clear(); }

bool KsgRDK::isActive() {
    try {
        rdk::Interface rejestr;
        return rejestr.isActive();
    } catch (...) {
        return false;
    }
}

void KsgRDK::send() {
    if (isActive()) {
        rdk::Master& dokument = rdk::CurrentMaster::instance().get();
        if (dokument.getIdDok() > 0) {
            rdk::RLink link;
            link.setIdSystemu(8);
            while (!bufor_.empty()) {
                const TKsiegowanie& k = bufor_.front();
                link.setRok(k.GetRok());
                link.setIdLink1(k.getIdKW().getId1());
                link.setIdLink2(k.getIdKsg());
                link.setIdLink3(68);
                dokument.addLink(link, true);
                markPosting(link);
                rdk::LinkBufor::instance().add(link);
                // A posting linked and marked is not sent again after a later failure.
                bufor_.pop_front();
            }
        }
    }
    bufor_.clear();
}

void KsgRDK::markPosting(const rdk::RLink& link) {
    mng::QueryDB& q = *zapytanie_;
    q.setSQL("UPDATE OB_KSIEG SET BUDZET = 'P', ID_SESJI = :ID_SESJI, ID_DET = :ID_DET "
             "WHERE ROK = :ROK AND ID_SYSTEMU = :ID_SYSTEMU AND ID_KSG = :ID_KSG");
    q.prepare();
    q.paramByName("ROK").SetAsInteger(link.getRok());
    q.paramByName("ID_SYSTEMU").SetAsInteger(link.getIdLink1());
    q.paramByName("ID_KSG").SetAsInteger(link.getIdLink2());
    q.paramByName("ID_SESJI").SetAsInteger(link.getIdDok());
    q.paramByName("ID_DET").SetAsInteger(link.getIdLink());
    if (!q.inTransaction()) q.startTransaction();
    q.execute();
    q.commit();
}

}  // namespace konta
