#pragma once
// Statement files written into a temporary folder, the program INI file of the import
// settings, and byte fixtures in a code page made by the C library's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImportManager/IImport.h"
#include "ImportManager/ImportBase.h"
#include "ImportManager/Wyciag.h"
#include "core/Currency.h"
#include "core/DateTime.h"

// The text in the named code page ("CP852", "ISO-8859-2", "WINDOWS-1250", "UTF-8").
inline std::string enc(const std::string& utf8, const char* codePage) {
    iconv_t cd = iconv_open(codePage, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8, out(utf8.size() * 4 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

inline core::TDateTime ymd(int y, int m, int d) { return core::EncodeDate(y, m, d); }

// An amount as the statements write it ("1234,56").
inline core::Currency zl(const char* s) { return core::Currency::parse(s); }

// The statement a reader has filled.
inline const vxl::Wyciag& statementOf(vxl::IImport* r) { return static_cast<vxl::ImportBase*>(r)->statement(); }

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("VELMORA_TEST_TMP");
        dir_ = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
               ("import_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        setIni("");
    }
    void TearDown() override {
        vxl::ImportIni::setFileName({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Section WYCIAGI of the program INI file, e.g. "STA=3\nVIRTUAL=1".
    void setIni(const std::string& wyciagi) {
        const std::string ini = (dir_ / "program.ini").string();
        std::ofstream(ini, std::ios::binary) << "[WYCIAGI]\n" << wyciagi << "\n";
        vxl::ImportIni::setFileName(ini);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};
