#pragma once
// Payment orders printed on slips: transfer and deposit slips, tax slips and confirmations
// placed on a sheet in one of the eight form types of the settings. Positions are tenths of
// a millimetre from the paper's corner (przelewy::ustawienia); point_transformer turns them
// into printer pixels of the printable area. Only the values are printed (pre-printed
// forms), or the frames and captions too (plain paper), or the frames alone (test sheet).
#include <memory>
#include <string>
#include <vector>

#include "ui/Types.h"

namespace prn {
class Printer;
}
namespace ui {
class Canvas;
struct Font;
}

namespace przelewy {

class TPrzelew;
class params;

struct Punkt {
    int x = 0;
    int y = 0;
};

// Form units (0.1 mm from the paper's corner) to pixels of the printable area; every
// conversion truncates toward zero.
class point_transformer {
public:
    float fx = 1.0f;   // pixels per 0.1 mm across
    float fy = 1.0f;   // the same down the page
    Punkt przesuniecie; // the printable area's offset from the paper's corner, form units

    int skalaX(int v) const;
    int skalaY(int v) const;
    Punkt transform(Punkt p) const;
    // From the printer's resolution (dots per inch) and the printable area's offset in pixels.
    void kalibruj(int dpi, int offsetXpx, int offsetYpx);
};

// The page a sheet is drawn on, in pixels of the printable area: the printer canvas, whose
// own origin is the paper's corner, shifted by the printable area's offset.
class Plotno {
public:
    Plotno(ui::Canvas& canvas, int offsetX, int offsetY, ui::Rect clip);

    ui::Font& font();
    void textOut(int x, int y, const std::string& text);
    int textWidth(const std::string& text);
    int textHeight(const std::string& text);
    void rectangle(int left, int top, int right, int bottom);
    // The printable area (0, 0, width, height).
    const ui::Rect& clipRect() const { return clip_; }

private:
    ui::Canvas& canvas_;
    int ox_;
    int oy_;
    ui::Rect clip_;
};

// One slip on the sheet.
class FormularzElement {
public:
    FormularzElement(int x, int y);
    virtual ~FormularzElement();

    virtual void init(const params& p) = 0;
    // The order's values; the overflows keep text inside the printable area.
    virtual void drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t, int lewyNadmiar,
                            int prawyNadmiar, int gornyNadmiar) = 0;
    // The frames and captions.
    virtual void drukujFormularz(Plotno& canvas, const point_transformer& t) = 0;

    // Writes as much of the text as fits the width (all of it when width < 1), upper-cased
    // when asked; returns the number of characters written.
    int textOut(Plotno& canvas, int x, int y, const std::string& text, int width) const;
    // How many leading characters fit the width: a line is cut after a blank where one lets
    // it fit; a word wider than the whole width is cut at the width (at least one character).
    static int dopasuj(Plotno& canvas, int width, const std::string& text);

    Punkt origin;
    int szerokosc = 0;
    int wysokosc = 0;
    bool duzeLitery = false;

    Punkt prawyDolny() const { return {origin.x + szerokosc, origin.y + wysokosc}; }

protected:
    // Outer frame and the frames of the rows (0: full, 1: split at a, 2: at a and b, 3: full
    // and split at a), in a 6-point serif font; the caller's font comes back afterwards.
    struct Wiersz {
        int podzial = 0;
        int a = 0;
        int b = 0;
    };
    void ramki(Plotno& canvas, const point_transformer& t, int rowHeight, const std::vector<Wiersz>& rows) const;
};

// Transfer and deposit slip: nine rows of WIERSZ_WYS, the date on a tenth.
class FormularzPrzelew : public FormularzElement {
public:
    using FormularzElement::FormularzElement;

    void init(const params& p) override;
    void drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t, int lewyNadmiar,
                    int prawyNadmiar, int gornyNadmiar) override;
    void drukujFormularz(Plotno& canvas, const point_transformer& t) override;
    // Rows 8 and 9 (the title); returns (x, y) offsets where the date row follows.
    virtual Punkt drukujTytul(int x, int y, const TPrzelew& order, Plotno& canvas, const point_transformer& t,
                              int lewyNadmiar, int prawyNadmiar, int gornyNadmiar);

    int wierszWys = 0;
    int wierszNapis = 0;
    int dxNazwa = 0;
    int dxRach1 = 0;
    int dxRach2 = 0;
    int dxZnak = 0;
    int dxPln = 0;
    int dxKwota = 0;
    bool dataDruk = true;
    bool odbRachDzielony = true;
    bool zlcRachDzielony = true;

protected:
    void napisy(Plotno& canvas, const point_transformer& t, const char* const captions[9]);
};

// Tax-payment slip: the tax fields from the title's tags on rows 8 and 9.
class FormularzPodatki : public FormularzPrzelew {
public:
    using FormularzPrzelew::FormularzPrzelew;

    void init(const params& p) override;
    void drukujFormularz(Plotno& canvas, const point_transformer& t) override;
    Punkt drukujTytul(int x, int y, const TPrzelew& order, Plotno& canvas, const point_transformer& t,
                      int lewyNadmiar, int prawyNadmiar, int gornyNadmiar) override;

    int dxTypId = 0;
    int dxOkresRok = 0;
    int dxOkresTyp = 0;
    int dxOkresNr1 = 0;
    int dxOkresNr2 = 0;
    int dxZobow = 0;
};

// Confirmation slip: the payee's account, names and the amount.
class FormularzPotwierdzenie : public FormularzElement {
public:
    using FormularzElement::FormularzElement;

    void init(const params& p) override;
    void drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t, int lewyNadmiar,
                    int prawyNadmiar, int gornyNadmiar) override;
    void drukujFormularz(Plotno& canvas, const point_transformer& t) override;

    int qWierszWys = 0;
    int qWierszNapis = 0;
    int qLmarg = 0;

private:
    // The name on up to four lines from (x, y) (the fourth only when 2t < h).
    void nazwa(Plotno& canvas, int x, int y, const std::string& name, int width, int h) const;
};

// The slips of one column or block, printed as a unit; owns its elements.
class FormularzGrupa {
public:
    explicit FormularzGrupa(int liczba);
    ~FormularzGrupa();
    FormularzGrupa(const FormularzGrupa&) = delete;
    FormularzGrupa& operator=(const FormularzGrupa&) = delete;

    void ustaw(int index, FormularzElement* element);
    const std::vector<FormularzElement*>& elementy() const { return elementy_; }

    void drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t);
    void drukujFormularz(Plotno& canvas, const point_transformer& t);

private:
    std::vector<FormularzElement*> elementy_;
};

// Makes an element from the settings: kind 0 transfer slip, 1 tax slip, 2 confirmation.
class FormularzBuilder {
public:
    explicit FormularzBuilder(const params& p) : p_(p) {}
    FormularzElement* utworzElement(int kind, int x, int y) const;

private:
    const params& p_;
};

// One sheet of a form type (combo index 0 to 7 of the settings).
class Formularz {
public:
    explicit Formularz(int indeks);
    ~Formularz();
    Formularz(const Formularz&) = delete;
    Formularz& operator=(const Formularz&) = delete;

    // Prints the order on every slip of the sheet on the printer (null: the default printer).
    // False when the job could not be started or failed; blad() then tells why. A port
    // chosen for direct output does not matter: the sheet always goes to the printer.
    bool drukuj(const TPrzelew& order, prn::Printer* printer = nullptr);
    // The frames and captions of every slip, without values.
    bool drukujFormularze(prn::Printer* printer = nullptr);
    // Orientation of the form type and the transformer from the printer.
    void kalibruj(prn::Printer& printer);

    int indeks() const { return indeks_; }
    const std::vector<std::unique_ptr<FormularzGrupa>>& grupy() const { return grupy_; }
    const point_transformer& transformer() const { return transformer_; }
    // Why the last print failed ("" after a print that succeeded).
    const std::string& blad() const { return blad_; }

private:
    void uloz();
    bool drukujNa(prn::Printer& printer, const TPrzelew* order);

    std::vector<std::unique_ptr<FormularzGrupa>> grupy_;
    int indeks_;
    point_transformer transformer_;
    std::string blad_;
};

} // namespace przelewy
