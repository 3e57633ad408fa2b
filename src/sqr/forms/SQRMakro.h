#pragma once
// Report macros: a token "@NAME#" in a script's texts stands for a value known only when the
// report is made (today's date, the operator, the program's version).
#include <memory>
#include <string>
#include <vector>

namespace sqr {

class SQRMakro {
public:
    virtual ~SQRMakro() = default;
    // Computed at the moment of the call.
    virtual std::string value() const = 0;
    virtual std::string token() const = 0;
    virtual std::string description() const = 0;
};

class SQRMakroData : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@DATA#"; }
    std::string description() const override { return "Bieżąca data."; }
};

class SQRMakroRok : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@ROK#"; }
    std::string description() const override { return "Bieżący rok."; }
};

class SQRMakroMiesiac : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@MIESIAC#"; }
    std::string description() const override { return "Bieżący miesiąc."; }
};

class SQRMakro1StyBr : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@1STYBR#"; }
    std::string description() const override { return "1. stycznia bieżącego roku."; }
};

class SQRMakroDataCzas : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@DATACZAS#"; }
    std::string description() const override { return "Bieżąca data i czas."; }
};

class SQRMakro31GruBr : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@31GRUBR#"; }
    std::string description() const override { return "31. grudnia bieżącego roku."; }
};

class SQRMakroOwner : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@OWNER#"; }
    std::string description() const override { return "Właściciel licencji."; }
};

class SQRMakroVersion : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@VERSION#"; }
    std::string description() const override { return "Wersja programu."; }
};

class SQRMakroProgram : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@PROGRAM#"; }
    std::string description() const override { return "Nazwa programu."; }
};

class SQRMakroOperatorName : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@OPERNAME#"; }
    std::string description() const override { return "Nazwa operatora"; }
};

class SQRMakroOperatorID : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@OPERID#"; }
    std::string description() const override { return "ID operatora"; }
};

class SQRMakroOperatorLogin : public SQRMakro {
public:
    std::string value() const override;
    std::string token() const override { return "@OPERLOGIN#"; }
    std::string description() const override { return "Login operatora"; }
};

// The twelve standard macros in their order of registration.
std::vector<std::unique_ptr<SQRMakro>> standardMacros();

// Every token of the macros, in their order, replaced by its value (taken once per macro):
// exact, case-sensitive, left to right without overlapping.
std::string expandMacros(const std::string& text, const std::vector<SQRMakro*>& macros);

}  // namespace sqr
