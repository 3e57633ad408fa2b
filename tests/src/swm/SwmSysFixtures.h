/*
 * Builds the source systems' tables by passing one create statement at a time to the callback, so
 * the same schema can go to whatever executes SQL text. No foreign keys are declared, so the
 * functions do not depend on each other's order and fixture rows may refer to persons, accounts or
 * documents that do not exist. Nothing is dropped or checked beforehand: each function expects its
 * tables to be absent and should run once for a database. Within a function, an index has to come
 * after the table it covers.
 */
#pragma once
// The tables of the lease, perpetual-usufruct and water-billing systems and of the VAT and
// land registers they join, made from the columns the account interfaces read. They belong
// to those systems, not to our update scripts. `full` adds the optional columns and link
// tables (LE_PODMIOTY.ID_ADRESU_K; the PU_PODMIOTY correspondence, proxy and share columns;
// PU_DOS_UMO_LINK and PU_LOKALE_KNT); without it a database has only the required ones.
#include <functional>
#include <string>

namespace swmfix {

using Exec = std::function<void(const std::string&)>;

inline void createRegisters(const Exec& exec) {
    exec("create table KX_SP_DOK (ID_DOK integer not null primary key, NUMER_DOK varchar(30), RODZAJ_DOK varchar(5), "
         "DATA_SP date, DATA_WYST date, DATA_POP date, TERMIN_PL date, NETTO numeric(15,2), PODATEK numeric(15,2), "
         "BRUTTO numeric(15,2), ROK_SP integer, MIESIAC_SP integer)");
    exec("create table CT_GMINY (ID_GMINY integer not null primary key, NAZWA varchar(40))");
    // A plot number is unique only together with its ID_GMINY and NR_OBREBU: (1, '1', '10') and
    // (1, '2', '10') can both exist. That is why LE_UM2DZK and PU_UM2DZK carry all three columns.
    exec("create table CT_DZIALKI (ID_GMINY integer not null, NR_OBREBU varchar(10) not null, NR_DZIALKI varchar(10) "
         "not null, NUMER_KW varchar(20), NR_PORZADKOWY varchar(15), ULICA_DZK varchar(65), "
         "primary key (ID_GMINY, NR_OBREBU, NR_DZIALKI))");
}

inline void createLe(const Exec& exec, bool full) {
    // The key is the pair of system and account, so the same ID_KONTA_W may occur under two
    // systems. A join on the account number alone could mix them.
    exec("create table LE_KONTA_W (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, NR_UMOWY varchar(30), "
         "DATA_UM date, NIER_ULICA varchar(65), NIER_DOM varchar(20), WLADA_OD date, WLADA_DO date, "
         "NR_TECZKI varchar(10), ARCHIWUM char(1), ID_KATEG integer, ID_ZOBOW integer, RODZAJ_OPL char(1), "
         "ID_ANK_ZERO integer, ID_ANK_BZ integer, primary key (ID_SYSTEMU, ID_KONTA_W))");
    // The std::string is needed because two character pointers cannot be added. Each branch of the
    // condition closes the column list itself, so a column added to one must keep its leading
    // comma and closing bracket.
    exec(std::string("create table LE_PODMIOTY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, "
                     "ID_OSOBY integer, ID_ADRESU integer, GLOWNY char(1), ARCHIWUM char(1)") +
         (full ? ", ID_ADRESU_K integer)" : ")"));
    // Not unique: an account may have several rows, also for the same person.
    exec("create index LE_PODMIOTY_KONTO on LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W)");
    exec("create index LE_PODMIOTY_OSOBA on LE_PODMIOTY (ID_OSOBY, ID_ADRESU)");
    // ID_ANEKSU has to be unique only within one account, so it does not identify an annex by
    // itself.
    exec("create table LE_ANEKSY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ID_ANEKSU integer not null, "
         "RODZAJ_ANK char(1), NR_ANEKSU varchar(30), DATA_PODP date, DATA_POCZ date, DATA_KON date, "
         "PODATEK numeric(15,2), BRUTTO numeric(15,2), POW_GRUNTU numeric(15,2), "
         "primary key (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU))");
    // There is no key, and the year and instalment number may be null, so the table accepts two
    // rows for the same instalment.
    exec("create table LE_RATY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ROK integer, NR_RATY integer, "
         "TERMIN_PL date, NETTO numeric(15,2), PODATEK numeric(15,2), BRUTTO numeric(15,2), KOD_VAT char(1), "
         "DOTYCZY varchar(20), UWAGI varchar(100), ARCHIWUM char(1), DOK_IDENT integer)");
    exec("create table LE_FAKTURY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, DOK_IDENT integer)");
    exec("create table LE_UM2DZK (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ID_GMINY integer, "
         "NR_OBREBU varchar(10), NR_DZIALKI varchar(10))");
    // Has no ID_SYSTEMU, unlike the other LE tables, and is created whatever `full` says, whereas
    // its PU counterpart has the column and is optional.
    exec("create table LE_DOS_UMO_LINK (ID_UMOWY integer not null, ID_KONTA_W integer not null)");
}

inline void createPu(const Exec& exec, bool full) {
    exec("create table PU_KONTA_W (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, NR_UMOWY varchar(30), "
         "DATA_PODP date, RODZAJ_DOK char(1), WLADA_OD date, WLADA_DO date, NIER_ULICA varchar(65), "
         "NIER_DOM varchar(20), NIER_LOKAL varchar(10), NIER_LOK_PREF varchar(10), NR_TECZKI varchar(10), "
         "ARCHIWUM char(1), OPL_ROCZNA_B numeric(15,2), OPL_ROCZNA_P numeric(15,2), ID_KATEG integer, "
         "UDZ_ZWYKLY char(1), primary key (ID_SYSTEMU, ID_KONTA_W))");
    // The five optional columns come together or not at all, so a database with only some of them
    // is not represented here.
    exec(std::string("create table PU_PODMIOTY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, "
                     "ID_OSOBY integer, ID_ADRESU integer, GLOWNY char(1), ARCHIWUM char(1)") +
         (full ? ", ID_ADRESU_K integer, ID_OSOBY_PLN integer, ID_ADRESU_PLN integer, UDZIAL_L integer, "
                 "UDZIAL_M integer)"
               : ")"));
    exec("create index PU_PODMIOTY_KONTO on PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W)");
    exec("create index PU_PODMIOTY_OSOBA on PU_PODMIOTY (ID_OSOBY, ID_ADRESU)");
    // Without `full` these tables are missing, not empty, so a query that names them fails instead
    // of returning no rows.
    if (full) {
        exec("create table PU_DOS_UMO_LINK (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, "
             "ID_UMOWY integer, GRUPA integer)");
        exec("create table PU_LOKALE_KNT (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, LOK_IDENT integer)");
    }
    // Differs from LE_RATY in details a shared query would trip over: the document column is
    // ID_DOK, not DOK_IDENT, and DOTYCZY holds one character, not twenty.
    exec("create table PU_RATY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ROK integer, NR_RATY integer, "
         "TERMIN_PL date, NETTO numeric(15,2), KOD_VAT char(1), PODATEK numeric(15,2), BRUTTO numeric(15,2), "
         "DOTYCZY char(1), UWAGI varchar(100), ID_DOK integer, ARCHIWUM char(1))");
    // UDZIAL_ULM keeps eight decimals, so a third is held as 0.33333333, while the integer pair
    // UDZIAL_L and UDZIAL_M can hold 1 and 3 exactly.
    exec("create table PU_SKLADNIKI (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ID_GMINY integer, "
         "NR_OBREBU varchar(10), NR_DZIALKI varchar(10), UDZIAL_ULM numeric(18,8), UDZIAL_L integer, UDZIAL_M integer, "
         "WARTOSC_GRT numeric(15,2), PROC_WART_GRT numeric(15,2), KOD_ZN varchar(5), NETTO numeric(15,2), "
         "KOD_VAT char(1), PODATEK numeric(15,2), BRUTTO numeric(15,2), ROK_OBW_OD integer, ROK_OBW_DO integer, "
         "POW_GRT numeric(15,2), STAWKA numeric(15,2), SUMOWALNY char(1), ARCHIWUM char(1))");
    // KOD_ZN has the same type as in PU_SKLADNIKI, but nothing ties the two. A component may carry
    // a code with no row here, and an inner join would drop it.
    exec("create table PU_SL_ZNIZKI (KOD_ZN varchar(5) not null primary key, PROC_ZN numeric(15,2))");
    exec("create table PU_PIERWSZA_OPL (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, "
         "BRUTTO numeric(15,2), TERMIN date)");
    exec("create table PU_FAKTURY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ID_DOK integer, "
         "NUMER_DOK varchar(30))");
    exec("create table PU_UM2DZK (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, ID_GMINY integer, "
         "NR_OBREBU varchar(10), NR_DZIALKI varchar(10))");
}

inline void createAq(const Exec& exec) {
    exec("create table AQ_KARTOTEKA (ID_SYSTEMU integer not null, ID_KARTY integer not null, ADRES varchar(100), "
         "primary key (ID_SYSTEMU, ID_KARTY))");
    exec("create table AQ_PLATNIK (ID_SYSTEMU integer not null, ID_KARTY integer not null, ID_OSOBY integer, "
         "ID_ADRESU integer, LP integer)");
    // Covers the card alone, without the system, although the card's key in AQ_KARTOTEKA is the
    // pair.
    exec("create index AQ_PLATNIK_KARTA on AQ_PLATNIK (ID_KARTY)");
    exec("create index AQ_PLATNIK_OSOBA on AQ_PLATNIK (ID_OSOBY, ID_ADRESU)");
    // The account column is called ID_KONTA_W here and ID_KARTY in the other two AQ tables, so a
    // join cannot rely on equal names.
    exec("create table AQ_FAKTURY (ID_SYSTEMU integer not null, ID_KONTA_W integer not null, DOK_IDENT integer, "
         "NUMER_DOK varchar(30), DATA_KS date, BRUTTO numeric(15,2))");
}

}  // namespace swmfix
