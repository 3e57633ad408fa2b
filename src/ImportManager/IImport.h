#pragma once
// The reader interface and the progress the readers report through (the progress window
// implements it; readers know nothing of windows).
#include <functional>
#include <memory>
#include <string>

namespace vxl {

class Wyciag;

class IProgress {
public:
    virtual ~IProgress() = default;
    // Centred on the main window, shown without blocking.
    virtual void show() = 0;
    // prefix + current + "/" + total; may skip repaints to keep long files fast.
    virtual void step(const std::string& prefix, int current, int total) = 0;
    virtual void close() = 0;
    // Lets the window system handle what is pending.
    virtual void processMessages() = 0;
};

// Makes the progress of a reader; none set means no progress is shown.
using ProgressMaker = std::function<std::unique_ptr<IProgress>()>;
void setProgressMaker(ProgressMaker maker);

class IImport {
public:
    virtual ~IImport() = default;
    // Reads the file; the statement stays the reader's and valid until its next run.
    virtual Wyciag& run(const std::string& path) = 0;
};

// The program INI file the import settings come from (section WYCIAGI): the file of
// kyutils::TMyIni, read here through the core INI layer so that the readers stay free of
// the window layer that TMyIni's layouts bring.
class ImportIni {
public:
    // The file in use: set by a test; empty means the program's settings file
    // (core::ProgramSettingsFile), as TMyIni reads it.
    static void setFileName(const std::string& path);
    static std::string fileName();
    int readInteger(const std::string& section, const std::string& key, int def) const;
};

}  // namespace vxl
