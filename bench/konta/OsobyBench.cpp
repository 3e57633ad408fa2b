// The owners dataset of an account: OsobyDS::open of 20 persons (main owner, co-owners and
// proxies, every second one with a representative and a correspondence address) from an
// owner reader in memory, so only the dataset's own work is measured (limit 100 ms).
#include "konta/OSOBY/OsobyDS.h"
#include "konta/TIdK.h"
#include "swm/WlascReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

nms::Podmiot osobaBench(int id, const std::string& nazwa) {
    nms::OsobaPrw o;
    o.setId(OsobaID(id));
    o.setNazwaPln(nazwa);
    o.setNip("123-456-32-18");
    nms::Adres a;
    a.setId(AdresID(id + 1000));
    a.setMiasto("Gniezno");
    a.setPoczta("Gniezno");
    a.setUlica("Polna");
    a.setDom(std::to_string(id));
    a.setLokal("2");
    a.setKod("62-200");
    return nms::Podmiot(o, a);
}

struct CzytnikBench : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID&, int) override {
        swm::Wlasciciele w;
        for (int i = 1; i <= 20; ++i) {
            swm::Wlasciciel x(osobaBench(i, "Właściciel numer " + std::to_string(i)), i == 1 ? 0 : (i % 5 == 0 ? 2 : 1));
            x.setUdzial(1, 20);
            if (i % 2 == 0) {
                x.setPelnomocnik(osobaBench(100 + i, "Pełnomocnik " + std::to_string(i)));
                nms::Adres k;
                k.setId(AdresID(5000 + i));
                k.setMiasto("Kłecko");
                k.setPoczta("Kłecko");
                k.setUlica("Rynek");
                k.setDom("1");
                k.setKod("62-270");
                x.setAdresKor(k);
            }
            w.push_back(x);
        }
        return w;
    }
};

void BM_OsobyDSOpen20(benchmark::State& state) {
    swm::rejestrujCzytnikWlascicieli(8, [] { return std::make_unique<CzytnikBench>(); });
    konta::OsobyDS os;
    for (auto _ : state) {
        os.open(konta::TIdKW(8, 125), "GIP");
        benchmark::DoNotOptimize(os.getDataSet());
    }
    swm::rejestrujCzytnikWlascicieli(8, {});
}
BENCHMARK(BM_OsobyDSOpen20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
