/*
 * Sets up the dictionaries on one borrowed connection without loading them; two read the same
 * table and show the same text but differ in their key column. The manager must outlive this
 * object, since it may own the connection.
 */
#ifndef VELMORA_REDUCED
#include "tlfin/TLData.h"

#include "tlfin/TLMng.h"

namespace tlfin {

TLData::TLData(TLMng& manager)
    : connection_(manager.getConnection()),
      slDokWzp_(std::make_unique<DicsVisual>("KOD", "DOKWZP", "B_DOKWZP", connection_)),
      slDokZrodlo_(std::make_unique<DicsVisual>("KOD", "KOD;DOKZRODLO", "B_DOKZRO", connection_)),
      slDokZrodloDw_(std::make_unique<DicsVisual>("DW", "KOD;DOKZRODLO", "B_DOKZRO", connection_)),
      slJednostki_(std::make_unique<DicsVisual>("KOD_JEDN", "NAZWA", "B_JEDN", connection_)) {}

TLData::~TLData() = default;

}  // namespace tlfin
#endif
