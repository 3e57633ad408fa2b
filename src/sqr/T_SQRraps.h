#pragma once
// Base of the report output managers: one manager turns one script into one output file.
// run() copies the script, puts the parameter values into its SQL, opens the rows through
// its own stream and lets the subclass write the file.
#include <memory>
#include <string>

#include "core/Exception.h"
#include "core/StringList.h"
#include "sqr/GroupArray.h"
#include "sqr/SQRScript.h"

namespace data {
class DataSet;
class Field;
}
namespace mng {
class StreamDB;
}

namespace sqr {

// A run refused or failed for a reason of the generator's own (a parameter value, an
// output file); the message is for the operator.
class ESQRException : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "ESQRException"; }
};

// An 8-bit (Windows-1250) output file written through a buffer. Every failure raises
// ESQRException naming the file and the system's reason.
class SQROutputFile {
public:
    SQROutputFile() = default;
    ~SQROutputFile();
    SQROutputFile(const SQROutputFile&) = delete;
    SQROutputFile& operator=(const SQROutputFile&) = delete;
    // Creates the file anew (an existing plain file of the name is deleted first; a link or
    // another kind of entry is refused).
    void create(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // UTF-8 text, written in Windows-1250.
    void write(const std::string& text);
    void close();

private:
    void flush();
    [[noreturn]] void fail(const char* what, int err);
    int fd_ = -1;
    std::string path_;
    std::string buffer_;
};

class T_SQRraps {
public:
    T_SQRraps();
    virtual ~T_SQRraps();
    T_SQRraps(const T_SQRraps&) = delete;
    T_SQRraps& operator=(const T_SQRraps&) = delete;

    // One run: returns the full path of the written file. Database errors propagate as the
    // stream raises them; a refused parameter value or an output file that cannot be
    // written raises ESQRException.
    std::string run(const SQRScript& script, const std::string& outputFolder);

    void setOutputFolder(const std::string& folder);
    const std::string& outputFolder() const { return outputFolder_; }
    const SQRScript& script() const { return script_; }
    SQRScript& script() { return script_; }

    virtual std::string makeReport(data::DataSet* dataSet) = 0;
    // Side 'L': blanks in front, 'P': behind, up to width + 1 characters; never cuts.
    virtual std::string padText(const std::string& text, int width, char side) const;
    // The rows of the SQL text (all fetched, sorted by [REPORT] index); null for blank SQL.
    virtual data::DataSet* openData(const std::string& sqlText);
    virtual void alignColumns(data::DataSet& dataSet);
    virtual std::string groupRows(data::DataSet& dataSet, int level, GroupArray& sums, core::StringList& kept) = 0;

    // Deletes the plain files "SQR_*.*" of the folder (links and other entries are left).
    static void clearOldOutputs(const std::string& folder);
    static std::string lineBreak() { return "\r\n"; }
    static std::string joinSql(const core::StringList& lines);
    // The values list with every value made an SQL literal by its parameter's type.
    static core::StringList quotedParamValues(const SQRScript& script);
    std::string cellText(const data::Field& field) const;
    void keepGroupValues(data::DataSet& dataSet, core::StringList& kept) const;
    int groupBreakLevel(data::DataSet& dataSet, const core::StringList& kept) const;

    // The output file rule: "SQR__hhmmDss" + extension in the output folder (the
    // generator's work folder when none is set), earlier SQR_ files removed; the path.
    std::string outputFileName(const std::string& extension);
    // The field's caption, width setting and whether it is summed (numeric and in [SUMFIELDS]).
    bool isSummed(const data::Field& field) const;

protected:
    SQRScript script_;
    std::string outputFolder_;
    std::unique_ptr<mng::StreamDB> stream_;
};

// The generator's per-user work folder (core::userWorkFolder: $XDG_CACHE_HOME/velmora/SQR
// or ~/.cache/velmora/SQR, owner-only); with a trailing "/". Raises ESQRException.
std::string defaultWorkFolder();

// The manager of a report type: 1 text, 2 HTML with chart, 3 XML, 4 (reduced edition only)
// the template document, any other the HTML table;
// fullEdition gives the full edition's pages (styles and support files in the program folder).
std::unique_ptr<T_SQRraps> createSQRraps(int reportType, bool fullEdition = false);

} // namespace sqr
