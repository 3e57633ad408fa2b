#pragma once
// The framework's exception family and the error record built from any caught error.
#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/Exception.h"

namespace xmlLib {
class XMLElement;
class XMLSequence;
}  // namespace xmlLib

namespace mng {

class VKException : public core::Exception {
public:
    VKException(std::string message, std::string sourceFile, std::string function, int line);
    // Wraps a caught error: its message becomes the class-library message, `message` the title.
    VKException(std::string message, std::string sourceFile, std::string function, int line,
                const std::exception& cause);

    std::string className() const override { return "VKException"; }
    std::string getClassName() const { return className(); }
    virtual std::string getDescription() const;
    // Adds the subclass's own data to its "exception" element.
    virtual void addXMLAttributes(xmlLib::XMLSequence& element) const;

    const std::string& getTitle() const { return title_; }
    const std::string& getMessage() const { return message(); }
    const std::string& getSourceFile() const { return sourceFile_; }
    const std::string& getFunction() const { return function_; }
    int getLine() const { return line_; }
    core::TDateTime getTime() const { return time_; }

    // The "exception" element of this error, owned by the caller; none when building failed.
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;

    class Info;

private:
    std::string sourceFile_;
    std::string function_;
    int line_;
    std::string title_;
    core::TDateTime time_;
};

// A title and a details text: the general error of every module.
class VKEDefault : public VKException {
public:
    VKEDefault(std::string title, std::string details, std::string sourceFile,
               std::string function, int line);
    std::string className() const override { return "VKEDefault"; }
    std::string getDescription() const override { return details_; }
    const std::string& getDetails() const { return details_; }

private:
    std::string details_;
};

// Inside a catch block: throws the caught error again as a VKEDefault whose title and
// details are its message, a carriage return and the signature of the function it passed.
[[noreturn]] void rethrowAsDefault(const std::string& sourceFile, const std::string& signature, int line);

// Runs body; a core error it raises comes out as a VKEDefault whose title and details are
// the error's message, a carriage return and the signature (an abort passes as it is).
template <class F>
auto guardAsDefault(const char* sourceFile, const char* function, const char* signature, int line, F&& body)
    -> decltype(body())
{
    try {
        return body();
    } catch (const core::Exception& e) {
        if (e.className() == "EAbort")
            throw;  // a stop already explained to the user (a field's own message)
        const std::string text = e.message() + "\r" + signature;
        throw VKEDefault(text, text, sourceFile, function, line);
    }
}

// A lookup of an item that a table does not hold.
class VKEUnknownItem : public VKException {
public:
    using VKException::VKException;
    std::string className() const override { return "VKEUnknownItem"; }
};

// A database error with the SQL text it happened in.
class VKEDatabase : public VKException {
public:
    VKEDatabase(std::string message, std::string sourceFile, std::string function, int line,
                std::string query);
    VKEDatabase(std::string message, std::string sourceFile, std::string function, int line,
                const std::exception& cause, std::string query);
    std::string className() const override { return "VKEDatabase"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    const std::string& getQuery() const { return query_; }
    // The engine's first status code when the cause was the engine's error, else 0.
    int64_t iscCode() const { return iscCode_; }

private:
    std::string query_;
    int64_t iscCode_ = 0;
};

// The error record: what the error log stores and the error dialog shows.
class VKException::Info {
public:
    // Must be called inside a catch handler: classifies the exception being handled.
    Info();
    // The same from an exception object (the application-level exception event).
    explicit Info(const std::exception& error);
    Info(Info&&) noexcept;
    Info& operator=(Info&&) noexcept;
    ~Info();

    const std::string& getTitle() const { return title_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getClassName() const { return className_; }
    const std::string& getExceptionMessage() const { return exceptionMessage_; }
    const std::string& getSourceFile() const { return sourceFile_; }
    const std::string& getFunction() const { return function_; }
    int getLine() const { return line_; }
    bool hasDescription() const { return !description_.empty(); }
    // The "exception" element; stays owned by the record (may be null).
    xmlLib::XMLSequence* getXML() const { return xml_.get(); }

    static std::unique_ptr<xmlLib::XMLSequence> buildXML(const std::string& className,
                                                         core::TDateTime date,
                                                         const std::string& messageText,
                                                         const std::string& exceptionMessageText,
                                                         const std::string& detailsText);

private:
    void fromVK(const VKException& e);
    void finish();

    std::string title_;
    std::string description_;
    std::string className_;
    std::string exceptionMessage_;
    std::string sourceFile_;
    std::string function_;
    int line_ = 0;
    std::unique_ptr<xmlLib::XMLSequence> xml_;
};

// Opening and closing text of the error-log file.
std::string errorsLogHeader();
std::string errorsLogFooter();

}  // namespace mng
