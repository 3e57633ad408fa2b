/*
 * Runs a stored procedure by turning its declared inputs into an EXECUTE PROCEDURE text with one
 * positional marker each, and passing that to a Statement. prepare() has to come first, because it
 * fills the name and parameter lists that the lookups by name rely on. An input name is resolved
 * to its marker position, while an output name is looked up among the statement's result columns.
 */
#include "sql/StoredProc.h"

#include "sql/EIBInterBaseError.h"
#include "sql/FbInternal.h"
#include "sql/Statement.h"

namespace sql {

StoredProc::StoredProc(Database& database, Transaction& transaction)
    : stmt_(std::make_unique<Statement>(database, transaction)), db_(database)
{
}

// Defined here because the header only forward-declares Statement, and unique_ptr needs the
// complete type to delete it.
StoredProc::~StoredProc() = default;

void StoredProc::prepare(const std::string& procedure)
{
    // The name is joined into the SQL text rather than sent as a parameter, so it has to pass this
    // check first.
    if (!isPlainIdentifier(procedure))
        throw EIBClientError("Niepoprawna nazwa procedury składowanej: " + procedure);
    const std::string name = upperAscii(procedure);
    std::vector<ProcedureParam> declared = db_.procedureParams(name);
    // An empty list may just mean a procedure without parameters, so only then is its existence
    // queried.
    if (declared.empty() && !db_.procedureExists(name))
        throw EIBClientError("Procedura składowana " + name + " nie istnieje");

    // Inputs keep their values when the same procedure is prepared again.
    std::string text = "EXECUTE PROCEDURE " + name;
    std::vector<std::string> inputs;
    // Inputs A and B with output C give "(?, ?)" and inputs_ {A, B}; with no inputs there are no
    // parentheses.
    for (const ProcedureParam& p : declared)
        if (!p.output) {
            text += inputs.empty() ? "(?" : ", ?";
            inputs.push_back(p.name);
        }
    if (!inputs.empty())
        text += ")";
    // Markers are positional: declared names need not be plain identifiers.
    stmt_->setParamCheck(false);
    stmt_->prepare(text);
    // Assigned only after the statement is prepared, so an exception above leaves these three
    // members unchanged.
    name_ = name;
    declared_ = std::move(declared);
    inputs_ = std::move(inputs);
}

const std::string& StoredProc::procedureName() const { return name_; }
const std::vector<ProcedureParam>& StoredProc::declaredParams() const { return declared_; }

bool StoredProc::hasParam(std::string_view name) const { return hasInput(name) || hasOutput(name); }

bool StoredProc::hasInput(std::string_view name) const
{
    for (const ProcedureParam& p : declared_)
        if (!p.output && sameAscii(p.name, name))
            return true;
    return false;
}

bool StoredProc::hasOutput(std::string_view name) const
{
    for (const ProcedureParam& p : declared_)
        if (p.output && sameAscii(p.name, name))
            return true;
    return false;
}

// The position in inputs_ is the marker index, as prepare() adds one name per marker. Output names
// raise too.
std::size_t StoredProc::inputIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (sameAscii(inputs_[i], name))
            return i;
    throw EIBClientError("Procedura " + name_ + " nie ma parametru wejściowego " + std::string(name));
}

void StoredProc::setParam(std::string_view name, const core::Variant& value)
{
    stmt_->setParam(inputIndex(name), value);
}

const core::Variant& StoredProc::param(std::string_view name) const
{
    return stmt_->param(inputIndex(name));
}

void StoredProc::clearParams() { stmt_->clearParams(); }

void StoredProc::execute()
{
    if (!stmt_->isPrepared())
        throw EIBClientError("Procedura składowana nie została przygotowana");
    stmt_->execute();
}

bool StoredProc::isNull(std::string_view name) const
{
    const int i = stmt_->columnIndex(name);
    // Tested before the cast, which would turn -1 into a huge index.
    if (i < 0)
        throw EIBClientError("Procedura " + name_ + " nie ma parametru wyjściowego " + std::string(name));
    return stmt_->isNull(static_cast<std::size_t>(i));
}

core::Variant StoredProc::output(std::string_view name) const
{
    const int i = stmt_->columnIndex(name);
    if (i < 0)
        throw EIBClientError("Procedura " + name_ + " nie ma parametru wyjściowego " + std::string(name));
    return stmt_->value(static_cast<std::size_t>(i));
}

// The statement stays owned by this object, so the reference must not outlive it.
Statement& StoredProc::statement() { return *stmt_; }

}  // namespace sql
