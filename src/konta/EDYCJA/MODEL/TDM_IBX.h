#pragma once
// The ledger's data module per server: InterBase/Firebird over InterBase Express or dbExpress,
// and Oracle.
#include "konta/EDYCJA/MODEL/TDM_Base.h"

class TDM_IBX : public TDM_Base {
public:
    TDM_IBX() : TDM_Base(Server::IBX, "DM_IBX") {}
};

class TDM_DBX : public TDM_Base {
public:
    TDM_DBX() : TDM_Base(Server::DBX, "DM_DBX") {}
};

class TDM_ORA : public TDM_Base {
public:
    TDM_ORA() : TDM_Base(Server::ORA, "DM_ORA") {}
};
