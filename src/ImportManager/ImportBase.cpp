#include "ImportBase.h"

#include <sys/stat.h>

#include <algorithm>

#include "FileReader.h"
#include "ImportText.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "manager/config/VKException.h"

namespace vxl {

namespace {
ProgressMaker& progressMaker() {
    static ProgressMaker maker;
    return maker;
}
std::string& iniName() {
    static std::string name;
    return name;
}
}  // namespace

void setProgressMaker(ProgressMaker maker) { progressMaker() = std::move(maker); }

void ImportIni::setFileName(const std::string& path) { iniName() = path; }

std::string ImportIni::fileName() {
    if (!iniName().empty()) return iniName();
    return core::ProgramSettingsFile();
}

int ImportIni::readInteger(const std::string& section, const std::string& key, int def) const {
    return core::IniFile(fileName()).readInteger(section, key, def);
}

ImportBase::ImportBase(bool reducedEdition) : reduced_(reducedEdition) {}
ImportBase::~ImportBase() = default;

Wyciag& ImportBase::run(const std::string& path) {
    sink_ = nullptr;
    return start(path);
}

void ImportBase::run(const std::string& path, const StatementSink& sink) {
    sink_ = &sink;
    struct Forget {
        const StatementSink*& sink;
        ~Forget() { sink = nullptr; }
    } forget{sink_};
    start(path);
    if (wyciag_.size() > 0) handOver();
}

Wyciag& ImportBase::start(const std::string& path) {
    if (running_)
        throw mng::VKEDefault("Wczytywanie wyciągu już trwa",
                              "Nie można rozpocząć wczytywania pliku '" + path +
                                  "' przed zakończeniem poprzedniego.",
                              "ImportManager\\ImportBase", "ImportBase::run", __LINE__);
    running_ = true;
    lineNo_ = 0;
    total_ = 0;
    struct Finish {
        ImportBase& self;
        ~Finish() {
            if (self.progress_) self.progress_->close();
            self.virt_.endRun();
            self.running_ = false;
        }
    } finish{*this};
    virt_.startRun();
    virtual_ = {};
    virtual_.file = core::nativePath(ImportIni::fileName());
    try {
        doRun(path);
    } catch (const core::EConvertError& e) {
        throw core::EConvertError(std::string(e.what()) + " (plik '" + core::ExtractFileName(path) + "', linia " +
                                  std::to_string(lineNo_) + ")");
    }
    return wyciag_;
}

void ImportBase::handOver() {
    if (!sink_) return;
    (*sink_)(wyciag_);
    wyciag_.clear();
}

void ImportBase::runLines(const std::string& path) {
    FileReader reader(0);
    wyciag_.clear();
    line_.clearDets();
    bool have = reader.open(path, 0);
    initStatement(path);
    startProgress(path);
    while (true) {
        const std::string record = rewrite(reader.line());
        tick();
        if (!record.empty() && readRecord(record)) {
            line_.setDekret('N');
            applyRules();
            appendLine();
        }
        if (!have || !reader.next()) break;
        have = true;
    }
}

std::string unescapeBackslashes(const std::string& line) {
    return line.find("\\\\") == std::string::npos ? line : txt::replaceAll(line, "\\\\", "\\");
}

void ImportBase::initStatement(const std::string& path) {
    wyciag_.setPatch(path);
    wyciag_.setNazwaWyc(core::ExtractFileName(path));
    wyciag_.setArchived('N');
    wyciag_.setDataGodz(core::Now());
    wyciag_.setBank("UNKNOWN");
    wyciag_.setIdDok(-1);
    wyciag_.setData(core::Date());
}

void ImportBase::startProgress(const std::string& path) {
    progress_ = progressMaker() ? progressMaker()() : nullptr;
    if (progress_) progress_->show();
    total_ = FCounter().count(path);
    if (!sink_) wyciag_.reserve(static_cast<std::size_t>(total_));
}

void ImportBase::tick() {
    ++lineNo_;
    if (!progress_) return;
    progress_->processMessages();
    progress_->step("Linia: ", lineNo_, total_);
    progress_->processMessages();
}

bool ImportBase::virtualOn() {
    struct stat st;
    long long stamp[4] = {};
    if (::stat(virtual_.file.c_str(), &st) == 0)
        stamp[0] = st.st_mtim.tv_sec, stamp[1] = st.st_mtim.tv_nsec, stamp[2] = st.st_size, stamp[3] = st.st_ino;
    if (!virtual_.known || !std::equal(stamp, stamp + 4, virtual_.stamp)) {
        virtual_.on = core::IniFile(virtual_.file).readInteger("WYCIAGI", "VIRTUAL", 0) == 1;
        std::copy(stamp, stamp + 4, virtual_.stamp);
        virtual_.known = true;
    }
    return virtual_.on;
}

void ImportBase::setAmount(Currency amount) {
    det_.setKwota(amount);
    det_.setChecked('T');
    det_.setStatus({});
    det_.setIdSystemu(kSysNone);
}

void ImportBase::applyRules(bool withVirtual, bool withMarkers) {
    if (withVirtual && virtualOn()) virt_.check(line_, det_);
    if (withMarkers) {
        ob_.check(line_, det_);
        tl_.check(line_, det_);
    }
}

void ImportBase::appendLine() {
    line_.addDet(det_);
    wyciag_.add(line_);
    line_.clearDets();
}

std::string ImportBase::nextCsvField() {
    std::string field;
    if (rest_.size() >= 2 && rest_[0] == ',' && rest_[1] == '"') {
        const auto end = rest_.find("\",", 2);
        if (end == std::string::npos) {
            // A quoted last field: to the end of the record, without its closing quote.
            field = rest_.substr(2);
            if (!field.empty() && field.back() == '"') field.pop_back();
            rest_.clear();
        } else {
            field = rest_.substr(2, end - 2);
            rest_.erase(0, end + 1);
        }
        return field;
    }
    if (!rest_.empty() && rest_[0] == ',') rest_.erase(0, 1);
    const auto comma = rest_.find(',');
    if (comma == std::string::npos) {
        field = std::move(rest_);
        rest_.clear();
    } else {
        field = rest_.substr(0, comma);
        rest_.erase(0, comma);
    }
    return field;
}

std::string ImportBase::nextField(char separator) {
    std::string field;
    const auto i = rest_.find(separator);
    if (i == std::string::npos) {
        field = std::move(rest_);
        rest_.clear();
    } else {
        field = rest_.substr(0, i);
        rest_.erase(0, i + 1);
    }
    return field;
}

std::string ImportBase::signMark(std::string& text) {
    if (!text.empty() && text[0] == '-') {
        text.erase(0, 1);
        return "D";
    }
    return "C";
}

}  // namespace vxl
