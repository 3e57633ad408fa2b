#pragma once
// What the ledger's settlement and transfer-posting benchmarks share: the ledger's account
// 120 of system 8 with its two liabilities (14 on sub-account 7, 20 on 45), the posting
// and payment-number counters, and the program's main (offscreen, numbers in the C locale).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <string>
#include <utility>

#include "TestDatabase.h"
#include "konta/DBCounter.h"
#include "ui/Application.h"

namespace ledgerbench {

inline void konto120(TestDatabase& db)
{
    db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, ROK) values (8, 'OBLIGON', 'Księga', 2024)");
    db.exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) values (8, 120, '1', 'Kowalski')");
    for (auto [id, kk] : {std::pair{14, 7}, std::pair{20, 45}}) {
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" +
                std::to_string(id) + ", 'Z', 'Podatek', 2, 0, 1)");
        db.exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (" + std::to_string(id) + ", " +
                std::to_string(kk) + ", 'K')");
        db.exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, " +
                std::to_string(id) + ", " + std::to_string(kk) + ")");
    }
}

inline void liczniki()
{
    hvtools::DBCounter c;
    c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 100000);
    c.addCode(2024, mng::SysID(8), "OBNRWP", "Numery wpłat", 1);
}

inline int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace ledgerbench
