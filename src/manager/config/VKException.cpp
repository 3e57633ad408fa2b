#include "manager/config/VKException.h"

#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

#include "core/Text.h"
#include "manager/config/ManagerContext.h"
#include "manager/config/XmlText.h"
#include "dbf/EDBEngineError.h"
#include "sql/EIBInterBaseError.h"
#include "xml/XMLHeader.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeDateTime.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

namespace mng {

namespace {

const char* const kLibVersion = "4.31";
const char* const kDefaultTitle = "Błąd podczas wykonywania programu";

// An empty value is never written, so it is not added either.
void addStr(xmlLib::XMLSequence& e, const std::string& name, const std::string& value)
{
    if (!value.empty())
        e.addAttribute(new xmlLib::AttributeStr(name, xmlSafeText(value)));
}

void addText(xmlLib::XMLSequence& e, const std::string& name, const std::string& text)
{
    auto* child = new xmlLib::XMLElement(name, nullptr);
    e.addElement(child);
    child->setContent(xmlSafeText(text));
}

// Last-modification time of the running program file, when it can be read.
bool exeModified(core::TDateTime& out)
{
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0)
        return false;
    std::time_t t = st.st_mtime;
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return false;
    out = core::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
          core::EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
    return true;
}

std::string replaceLF(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        if (c == '\n')
            c = ' ';
    return r;
}

}  // namespace

// --- VKException ----------------------------------------------------------------------

VKException::VKException(std::string message, std::string sourceFile, std::string function,
                         int line)
    : core::Exception(message), sourceFile_(std::move(sourceFile)),
      function_(std::move(function)), line_(line), title_(std::move(message)),
      time_(core::Now())
{
}

VKException::VKException(std::string message, std::string sourceFile, std::string function,
                         int line, const std::exception& cause)
    : core::Exception(cause.what()), sourceFile_(std::move(sourceFile)),
      function_(std::move(function)), line_(line), title_(std::move(message)),
      time_(core::Now())
{
}

std::string VKException::getDescription() const
{
    return message();
}

void VKException::addXMLAttributes(xmlLib::XMLSequence&) const {}

std::unique_ptr<xmlLib::XMLSequence> VKException::toXML() const
{
    try {
        auto e = Info::buildXML(getClassName(), time_, message(), title_, getDescription());
        if (!e)
            return nullptr;
        if (line_ > 0) {
            addStr(*e, "file", sourceFile_);
            addStr(*e, "func", function_);
            e->addAttribute(new xmlLib::AttributeInt("line", line_));
        }
        addXMLAttributes(*e);
        return e;
    } catch (...) {
        return nullptr;
    }
}

// --- subclasses -----------------------------------------------------------------------

VKEDefault::VKEDefault(std::string title, std::string details, std::string sourceFile,
                       std::string function, int line)
    : VKException(std::move(title), std::move(sourceFile), std::move(function), line),
      details_(std::move(details))
{
}

VKEDatabase::VKEDatabase(std::string message, std::string sourceFile, std::string function,
                         int line, std::string query)
    : VKException(std::move(message), std::move(sourceFile), std::move(function), line),
      query_(std::move(query))
{
}

VKEDatabase::VKEDatabase(std::string message, std::string sourceFile, std::string function,
                         int line, const std::exception& cause, std::string query)
    : VKException(std::move(message), std::move(sourceFile), std::move(function), line, cause),
      query_(std::move(query))
{
    if (const auto* ib = dynamic_cast<const sql::EIBInterBaseError*>(&cause))
        iscCode_ = ib->iscCode();
    else if (const auto* db = dynamic_cast<const VKEDatabase*>(&cause))
        iscCode_ = db->iscCode();
}

std::string VKEDatabase::getDescription() const
{
    if (message() != getTitle())
        return message();
    if (!query_.empty())
        return "Zapytanie: '" + query_ + "'";
    return {};
}

void VKEDatabase::addXMLAttributes(xmlLib::XMLSequence& element) const
{
    if (!query_.empty())
        addText(element, "query", query_);
}

// --- the error record -----------------------------------------------------------------

VKException::Info::Info(Info&&) noexcept = default;
VKException::Info& VKException::Info::operator=(Info&&) noexcept = default;
VKException::Info::~Info() = default;

void VKException::Info::fromVK(const VKException& e)
{
    title_ = e.getTitle();
    className_ = e.getClassName();
    description_ = e.getDescription();
    exceptionMessage_ = e.getMessage();
    sourceFile_ = e.getSourceFile();
    function_ = e.getFunction();
    line_ = e.getLine();
    xml_ = e.toXML();
}

VKException::Info::Info()
{
    try {
        try {
            if (!std::current_exception())  // rethrowing nothing would end the program
                throw 0;  // classified as an unknown error
            throw;
        } catch (const VKException& e) {
            fromVK(e);
        } catch (const sql::EIBClientError& e) {
            title_ = "Klient InterBase (IB Code=" + std::to_string(e.iscCode()) +
                     ", SQL Code=" + std::to_string(e.sqlCode()) + ")";
            className_ = "EIBClientError";
            description_ = e.message();
        } catch (const sql::EIBInterBaseError& e) {
            if (e.iscCode() == 335544721)
                title_ = "Błąd połaczenia z odległa baza danych: " + std::to_string(e.iscCode()) +
                         ", SQL Code=" + std::to_string(e.sqlCode()) + ")";
            else
                title_ = "Błąd InterBase (IB Code=" + std::to_string(e.iscCode()) +
                         ", SQL Code=" + std::to_string(e.sqlCode()) + ")";
            className_ = "EIBInterBaseError";
            description_ = e.message();
        } catch (const dbf::EDBEngineError& e) {
            if (e.ErrorCount() > 0) {
                const dbf::DBIErrorEntry& last = e.Errors(e.ErrorCount() - 1);
                if (last.errorCode == dbf::dbiErrKeyViol)
                    title_ = "Powtórzona wartość klucza głównego";
                else
                    title_ = "Motor BDE (" + std::to_string(last.errorCode) + ", " + std::to_string(last.category()) +
                             "/" + std::to_string(last.subCode()) + ")";
            }
            className_ = "EDBEngineError";
            description_ = e.message();
        } catch (const core::EDatabaseError& e) {
            title_ = "Błąd bazy danych";
            className_ = "EDatabaseError";
            description_ = e.message();
        } catch (const core::Exception& e) {
            className_ = "Exception";
            description_ = e.message();
        } catch (const std::exception& e) {
            className_ = "std::exception";
            description_ = e.what();
        } catch (...) {
            className_ = "Unknown";
            description_ = "Błąd nieznanego rodzaju";
        }
    } catch (...) {
        // Called outside a handler, or the classification itself failed.
        if (className_.empty()) {
            className_ = "Unknown";
            description_ = "Błąd nieznanego rodzaju";
        }
    }
    finish();
}

VKException::Info::Info(const std::exception& error)
{
    try {
        if (auto* vk = dynamic_cast<const VKException*>(&error)) {
            fromVK(*vk);
        } else {
            title_ = kDefaultTitle;
            className_ = "Exception";
            description_ = error.what();
        }
    } catch (...) {
    }
    finish();
}

void VKException::Info::finish()
{
    try {
        if (title_.empty())
            title_ = kDefaultTitle;

        static const std::string marker = "unable to complete network request to host \"";
        auto has = [](const std::string& s) {
            return core::LowerCase(s).find(marker) != std::string::npos;
        };
        if (has(title_) || has(description_) || has(exceptionMessage_)) {
            std::string all = title_ + " " + description_ + " " + exceptionMessage_;
            std::string host;
            auto p = core::LowerCase(all).find(marker);
            if (p != std::string::npos) {
                auto start = p + marker.size();
                auto end = all.find('"', start);
                if (end != std::string::npos && end > start)
                    host = all.substr(start, end - start);
            }
            title_ = "Błąd podczas nawiązywania połączenia z bazą danych";
            description_ = "Nieudana próba połączenia z serwerem bazy danych ";
            if (!host.empty())
                description_ += "(IP: '" + host + "') ";
            description_ += "spowodowana błędem sieci";
        }

        if (!xml_)
            xml_ = buildXML(className_, core::Now(), title_, exceptionMessage_, description_);
    } catch (...) {
    }
}

std::unique_ptr<xmlLib::XMLSequence> VKException::Info::buildXML(
    const std::string& className, core::TDateTime date, const std::string& messageText,
    const std::string& exceptionMessageText, const std::string& detailsText)
{
    try {
        const ManagerContext& ctx = ManagerContext::current();
        auto e = std::make_unique<xmlLib::XMLSequence>("exception", 0, -1, nullptr);
        e->addAttribute(new xmlLib::AttributeDateTime("date", date));
        addStr(*e, "type", className);
        addStr(*e, "user", ctx.loggedUserName());
        addStr(*e, "msg", replaceLF(messageText));
        addStr(*e, "libVer", kLibVersion);
        core::TDateTime exeDate = 0;
        if (exeModified(exeDate))
            e->addAttribute(new xmlLib::AttributeDateTime("exeDate", exeDate));
        addStr(*e, "serverVer", ctx.serverVersion());
        addStr(*e, "clientVer", ctx.clientVersion());
        addStr(*e, "activeForm", ctx.activeFormName());
        addStr(*e, "activeCustomForm", ctx.activeCustomFormName());
        addStr(*e, "activeControl", ctx.activeControlName());

        addText(*e, "Message", messageText);
        if (!detailsText.empty())
            addText(*e, "Details", detailsText);
        if (!exceptionMessageText.empty())
            addText(*e, "ExcMessage", exceptionMessageText);
        if (ctx.isInitialised()) {
            if (auto si = ctx.systemInfoXML())
                e->addElement(si.release());
        }
        return e;
    } catch (...) {
        return nullptr;
    }
}

[[noreturn]] void rethrowAsDefault(const std::string& sourceFile, const std::string& signature, int line)
{
    std::string message;
    try {
        throw;
    } catch (const core::Exception& e) {
        if (e.className() == "EAbort")
            throw;
        message = e.what();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Nieznany błąd";
    }
    const std::string text = message + "\r" + signature;
    const std::string function = signature.substr(0, signature.find('('));
    throw VKEDefault(text, text, sourceFile, function.substr(function.rfind(' ') + 1), line);
}

// --- the error-log file ---------------------------------------------------------------

std::string errorsLogHeader()
{
    xmlLib::AttributeDateTime created("created", core::Now());
    return xmlLib::XMLHeader("windows-1250").toXML() + "<exceptions " + created.toXML() + ">";
}

std::string errorsLogFooter()
{
    return "</exceptions>";
}

}  // namespace mng
