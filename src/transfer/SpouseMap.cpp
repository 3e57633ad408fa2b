/*
 * Replaces the spouse ids of a couple, which are those of the source database, with the ids the
 * same persons have in the target. Each spouse is first looked up and, if unknown, handed to the
 * transfer function when one is given.
 */
#include "transfer/SpouseMap.h"

#include "NOMARIS/Podmiot.h"
#include "NOMARIS/VKExceptionNM.h"

namespace nms {

namespace {
OsobaID targetId(const OsobaMlz::Malzonek& spouse, const SpouseLookup& lookup, const SpouseTransfer& transfer,
                 const char* which) {
    const OsobaID source = spouse.getId();
    // A missing spouse is no error: the undefined id is passed on without a lookup.
    if (!source.isDefined()) return source;
    OsobaID target = lookup(source);
    if (!target.isDefined() && transfer) target = transfer(spouse);
    if (!target.isDefined())
        throw VKExceptionNM("Błąd podczas określania danych osobowych małżonka", "source\\transfer\\spouse_map",
                            "mapSpouses", __LINE__,
                            std::string("Nie udało się ustalić identyfikatora ") + which +
                                " w bazie docelowej (id osoby w bazie źródłowej: " +
                                std::to_string(source.getValue()) + ")");
    return target;
}
}  // namespace

void mapSpouses(OsobaMlz& couple, const SpouseLookup& lookup, const SpouseTransfer& transfer) {
    const OsobaID maz = targetId(couple.getMaz(), lookup, transfer, "męża");
    const OsobaID zona = targetId(couple.getZona(), lookup, transfer, "żony");
    // Both ids are settled before either is set, so an exception for the wife doesn't leave the
    // couple with one source and one target id.
    couple.setMazId(maz);
    couple.setZonaId(zona);
}

void mapSpouses(Podmiot& podmiot, const SpouseLookup& lookup, const SpouseTransfer& transfer) {
    if (podmiot.getRodzajObslugiwany() != 'M') return;
    mapSpouses(podmiot.getOsobaMlz(), lookup, transfer);
}

}  // namespace nms
