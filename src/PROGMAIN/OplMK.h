#pragma once
// Values of the fee confirmation's @-macros: bound from the fee's record just before a
// template is filled; one set for the whole program, read by the macros' providers.
#include "core/Currency.h"
#include "utils/ptr/StandardParser.h"

#include <functional>
#include <string>
#include <vector>

namespace data {
class DataSet;
}

class OplMK {
public:
    // Reads the fee's values from the current record of the dataset.
    static void bind(data::DataSet& fee);

    struct Macro {
        const char* name;   // with its "@"
        const char* description;
        ptr::MacroFunction value;
    };
    // The confirmation's macros with their descriptions and value providers. The texts
    // they give are escaped for RTF sources (the templates are RTF documents).
    static const std::vector<Macro>& macros();

    // An amount in the pattern "###,###,###,##0.00", right-aligned in 11 characters; a
    // longer text is kept whole.
    static std::string amountField(core::Currency amount);

    // The name of the operator printed for @OPER (the logged-in one).
    static std::function<std::string()> operatorName;

private:
    struct Values {
        std::string name, address, document, number, kind, info, date, ident;
        core::Currency amount, interest;
    };
    static Values values_;
};
