/*
 * Gives the summary frames one common entry point: a caller holding a TNMFramePodmiotBase passes a
 * Podmiot to showPodmiot, and the override of the concrete frame puts it into that frame's own
 * boxes. The edit pointers are public and start as null, so they must be set before showPodmiot
 * can write through them.
 */
#pragma once
// Summary frames: one entity's personal data read-only in a few boxes, one frame per kind
// of person data (natural, legal, married couple, the common data of any kind).
#include "NOMARIS/screens/TNMFrameBase.h"

namespace ui {
class Edit;
}

namespace nms {

class TNMFramePodmiotFiz : public TNMFramePodmiotBase {
public:
    explicit TNMFramePodmiotFiz(ui::Component* owner);
    void showPodmiot(const Podmiot& podmiot) override;

    // These are plain edits, not data-aware ones: their text comes from the Podmiot given to
    // showPodmiot, not from a data source.
    ui::Edit* edNazwisko = nullptr;
    ui::Edit* edImie = nullptr;
    ui::Edit* edDrugieIm = nullptr;
    ui::Edit* edImieOjca = nullptr;
    ui::Edit* edImieMatki = nullptr;
    ui::Edit* edNIP = nullptr;
    ui::Edit* edPESEL = nullptr;
    ui::Edit* edREGON = nullptr;
    ui::Edit* edTypDok = nullptr;
    ui::Edit* edNumerDok = nullptr;
    ui::Edit* edDataUr = nullptr;
    ui::Edit* edMiejsceUr = nullptr;
};

class TNMFramePodmiotPrw : public TNMFramePodmiotBase {
public:
    explicit TNMFramePodmiotPrw(ui::Component* owner);
    void showPodmiot(const Podmiot& podmiot) override;

    ui::Edit* edNazwa = nullptr;
    ui::Edit* edSkrot = nullptr;
    ui::Edit* edNIP = nullptr;
    ui::Edit* edREGON = nullptr;
    ui::Edit* edNumerKRS = nullptr;
    ui::Edit* edPKD = nullptr;
    ui::Edit* edTelefon = nullptr;
    ui::Edit* edEMail = nullptr;
};

class TNMFramePodmiotMlz : public TNMFramePodmiotBase {
public:
    explicit TNMFramePodmiotMlz(ui::Component* owner);
    void showPodmiot(const Podmiot& podmiot) override;

    ui::Edit* edNazwa = nullptr;
    ui::Edit* edTelefon = nullptr;
    ui::Edit* edEMail = nullptr;
};

class TNMFramePodmiotGlw : public TNMFramePodmiotBase {
public:
    explicit TNMFramePodmiotGlw(ui::Component* owner);
    void showPodmiot(const Podmiot& podmiot) override;

    // Boxes with the same names in the sibling frames are separate members, so code holding a base
    // pointer cannot reach them and a rename must be repeated in each class.
    ui::Edit* edNazwa = nullptr;
    ui::Edit* edNIP = nullptr;
    ui::Edit* edREGON = nullptr;
    ui::Edit* edTelefon = nullptr;
    ui::Edit* edEMail = nullptr;
};

}  // namespace nms
