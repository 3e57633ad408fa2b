/*
 * Plain value types that link readers exchange with their callers: an RLink goes in and a Detail
 * comes out. Neither checks its values, and what an RLink's numbers mean depends on the reader
 * that receives it.
 */
#pragma once
// One posting of the document register (a row of RD_DETAIL) and one link (a row of RD_LINK).
#include <string>

#include "core/Currency.h"

namespace rdk {

// Column values of one posting, filled by GopherRdk from a register row or by BearKsg from a
// ledger posting. BearKsg sets no ids, so a ledger posting keeps the defaults -1 and 0 and must
// not be identified by them.
class Detail {
public:
    int getIdDetail() const { return ID_DETAIL; }
    void setIdDetail(int v) { ID_DETAIL = v; }
    // The document id is read through the holder; a posting only carries it.
    void setIdDok(int v) { ID_DOK = v; }
    const std::string& getKontoWn() const { return KONTO_WN; }
    void setKontoWn(const std::string& v) { KONTO_WN = v; }
    const std::string& getKontoMa() const { return KONTO_MA; }
    void setKontoMa(const std::string& v) { KONTO_MA = v; }
    int getDzial() const { return DZIAL; }
    void setDzial(int v) { DZIAL = v; }
    int getRozdzial() const { return ROZDZIAL; }
    void setRozdzial(int v) { ROZDZIAL = v; }
    int getParagraf() const { return PARAGRAF; }
    void setParagraf(int v) { PARAGRAF = v; }
    int getPodparagraf() const { return PODPARAGRAF; }
    void setPodparagraf(int v) { PODPARAGRAF = v; }
    const std::string& getDokZr() const { return DOK_ZR; }
    void setDokZr(const std::string& v) { DOK_ZR = v; }
    const std::string& getDokDw() const { return DOK_DW; }
    void setDokDw(const std::string& v) { DOK_DW = v; }
    const std::string& getDokWzp() const { return DOK_WZP; }
    void setDokWzp(const std::string& v) { DOK_WZP = v; }
    const std::string& getDokBp() const { return DOK_BP; }
    void setDokBp(const std::string& v) { DOK_BP = v; }
    core::Currency getKwota() const { return KWOTA; }
    void setKwota(core::Currency v) { KWOTA = v; }
    const std::string& getOpis() const { return OPIS; }
    void setOpis(const std::string& v) { OPIS = v; }
    int getZadanie() const { return ZADANIE; }
    void setZadanie(int v) { ZADANIE = v; }
    int getUmowa() const { return UMOWA; }
    void setUmowa(int v) { UMOWA = v; }
    const std::string& getKontrah() const { return KONTRAH; }
    void setKontrah(const std::string& v) { KONTRAH = v; }
    int getIdJedn() const { return ID_JEDN; }
    void setIdJedn(int v) { ID_JEDN = v; }
    // For ledger postings this holds the operator's id, or -1 for a session sum; for register rows
    // it is the stored column.
    int getRez1() const { return REZ1; }
    void setRez1(int v) { REZ1 = v; }
    int getRez2() const { return REZ2; }
    void setRez2(int v) { REZ2 = v; }
    const std::string& getRez3() const { return REZ3; }
    void setRez3(const std::string& v) { REZ3 = v; }
    const std::string& getRez4() const { return REZ4; }
    void setRez4(const std::string& v) { REZ4 = v; }

    // Readers answer a link that leads nowhere with both ids -2.
    bool isMissing() const { return ID_DETAIL == -2 && ID_DOK == -2; }

private:
    // The default differs from the -2 of a missing posting, so a fresh Detail does not answer true
    // to isMissing().
    int ID_DETAIL = -1;
    int ID_DOK = 0;
    std::string KONTO_WN;
    std::string KONTO_MA;
    // The classification starts at 0, while a ledger posting whose classification was not found
    // carries -1 in these four fields.
    int DZIAL = 0;
    int ROZDZIAL = 0;
    int PARAGRAF = 0;
    int PODPARAGRAF = 0;
    std::string DOK_ZR;
    std::string DOK_DW;
    std::string DOK_WZP;
    std::string DOK_BP;
    core::Currency KWOTA;
    std::string OPIS;
    int ZADANIE = 0;
    int UMOWA = 0;
    std::string KONTRAH;
    int ID_JEDN = 0;
    int REZ1 = 0;
    int REZ2 = 0;
    std::string REZ3;
    std::string REZ4;
};

// Address of a posting in its source system. The register reader uses ID_DOK and ID_LINK1; the
// ledger readers also need ROK and further ids.
class RLink {
public:
    // The ledger's session reader matches this against ID_DET.
    int getIdLink() const { return ID_LINK; }
    // The document id for the register reader, but the session id (ID_SESJI) for the ledger's
    // session reader.
    int getIdDok() const { return ID_DOK; }
    // ID_DETAIL for the register reader, ID_SYSTEMU for both ledger readers.
    int getIdLink1() const { return ID_LINK1; }
    // The ledger's single-posting reader takes this as ID_KSG.
    int getIdLink2() const { return ID_LINK2; }
    // Holds a character code for ledger links: 90, the code of 'Z', selects the session sums.
    int getIdLink3() const { return ID_LINK3; }
    int getIdLink4() const { return ID_LINK4; }
    int getIdSystemu() const { return ID_SYSTEMU; }
    int getRok() const { return ROK; }
    void setIdLink(int v) { ID_LINK = v; }
    void setIdDok(int v) { ID_DOK = v; }
    void setIdLink1(int v) { ID_LINK1 = v; }
    void setIdLink2(int v) { ID_LINK2 = v; }
    void setIdLink3(int v) { ID_LINK3 = v; }
    void setIdSystemu(int v) { ID_SYSTEMU = v; }
    void setRok(int v) { ROK = v; }

private:
    int ID_LINK = -1;
    int ID_DOK = 0;
    int ID_LINK1 = 0;
    int ID_LINK2 = 0;
    int ID_LINK3 = 0;
    int ID_LINK4 = 0;
    int ID_SYSTEMU = 0;
    int ROK = 0;
};

}  // namespace rdk
