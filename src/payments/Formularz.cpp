/*
 * Prints payment orders on slips: a sheet type is laid out as groups of slips at the margins from
 * the settings, and each slip draws its frames and captions, an order's values, or both. The
 * layout is made once in the constructor from the shared settings; the slips keep copies of their
 * measures in tenths of a millimetre. A print run takes the scale and page offset from the
 * printer, wraps its canvas and hands both to the groups. Each group works out how far its slips
 * stick out of the printable area and passes that to them, so that they shift and narrow their
 * text. Calibration must come before drawing, because pixel positions are computed only at that
 * moment.
 */
#include "payments/Formularz.h"

#include <algorithm>
#include <exception>

#include "core/Currency.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "payments/Params.h"
#include "payments/Przelew.h"
#include "print/Printer.h"
#include "ui/Canvas.h"
#include "ui/Screen.h"
#include "utils/AmountWords.h"

namespace przelewy {

namespace {

const char* const kWzorKwoty = "###,###,###,###,##0.00";

// Length in characters, not bytes: the counts from dopasuj and the cuts by charLeft and charCopy
// are in characters too, and a Polish letter can take more than one byte.
int dlugosc(const std::string& s) { return int(core::charLength(s)); }

// The characters after the first k.
std::string resztaPo(const std::string& s, int k) { return core::charCopy(s, long(k) + 1, long(dlugosc(s))); }

std::string kwotaTekst(double amount) { return "**" + core::FormatFloat(kWzorKwoty, amount) + "**"; }

bool jestBlank(char32_t c) { return c == U' '; }

} // namespace

// --- point_transformer ------------------------------------------------------------------

int point_transformer::skalaX(int v) const { return static_cast<int>(float(v) * fx); }
int point_transformer::skalaY(int v) const { return static_cast<int>(float(v) * fy); }

// For positions only; a distance such as a row height goes through skalaX or skalaY, without the
// offset. The result is negative for a point in the unprintable margin, and
// FormularzGrupa::drukujDane reads its overflow from that sign.
Punkt point_transformer::transform(Punkt p) const
{
    return {skalaX(p.x - przesuniecie.x), skalaY(p.y - przesuniecie.y)};
}

// One resolution serves both axes. At 300 dpi the scale is 300 / 254 = 1.181 pixels per unit, so
// 100 units become 118 pixels, and an offset of 50 pixels becomes 42 units (42.33 truncated).
void point_transformer::kalibruj(int dpi, int offsetXpx, int offsetYpx)
{
    // Pixels across the printable width over its size in tenths of a millimetre.
    fx = float(double(dpi) / 254.0);
    fy = fx;
    // A resolution of zero would make the offset below a division by zero; the scale then falls
    // back to one pixel per unit.
    if (fx == 0.0f)
        fx = 1.0f;
    if (fy == 0.0f)
        fy = 1.0f;
    przesuniecie = {static_cast<int>(float(offsetXpx) / fx), static_cast<int>(float(offsetYpx) / fy)};
}

// --- Plotno -----------------------------------------------------------------------------

Plotno::Plotno(ui::Canvas& canvas, int offsetX, int offsetY, ui::Rect clip)
    : canvas_(canvas), ox_(offsetX), oy_(offsetY), clip_(clip)
{
}

ui::Font& Plotno::font() { return canvas_.Font; }
// Callers work in pixels of the printable area; the shift to the canvas's own coordinates is made
// here and in rectangle. The clip rectangle is only reported to callers, it does not cut text
// here.
void Plotno::textOut(int x, int y, const std::string& text) { canvas_.TextOut(x + ox_, y + oy_, text); }
int Plotno::textWidth(const std::string& text) { return canvas_.TextWidth(text); }
int Plotno::textHeight(const std::string& text) { return canvas_.TextHeight(text); }
void Plotno::rectangle(int left, int top, int right, int bottom)
{
    canvas_.Rectangle(ui::Rect{left + ox_, top + oy_, right + ox_, bottom + oy_});
}

// --- FormularzElement -------------------------------------------------------------------

FormularzElement::FormularzElement(int x, int y) : origin{x, y} {}
FormularzElement::~FormularzElement() = default;

// Measures the whole text, then ever shorter prefixes that end after a blank, until one fits. The
// closing blank counts in the width: with 10-pixel characters and a width of 55, "ab cd ef" (80)
// is cut to "ab cd " (60), then to "ab " (30), and the result is 3. An empty text gives 0.
int FormularzElement::dopasuj(Plotno& canvas, int width, const std::string& text)
{
    const std::u32string s = core::toU32(text);
    auto widthOf = [&](std::size_t n) { return canvas.textWidth(core::fromU32(std::u32string_view(s).substr(0, n))); };
    std::size_t n = s.size();
    while (n > 0 && widthOf(n) > width) {
        // The last blank within the first n - 1 characters ends the line.
        std::size_t blank = 0;
        // The search starts at n - 1, so a prefix that already ends in a blank is not found again;
        // n shrinks on each round and the outer loop ends.
        for (std::size_t i = n - 1; i > 0; --i)
            if (jestBlank(s[i - 1])) {
                blank = i;
                break;
            }
        if (blank == 0) {
            // A first word wider than the line: as many characters as fit, at least one.
            std::size_t fit = 1;
            // Stops short of n, which is already known to be too wide. Starting from one character
            // means that a caller printing the rest on a further line always moves forward.
            while (fit + 1 < n && widthOf(fit + 1) <= width)
                ++fit;
            return int(fit);
        }
        n = blank;
    }
    return int(n);
}

// The text is upper-cased before it is measured, since capitals are usually wider. Callers apply
// the returned count to their own, unconverted text, so the conversion has to keep the number of
// characters.
int FormularzElement::textOut(Plotno& canvas, int x, int y, const std::string& text, int width) const
{
    const std::string t = duzeLitery ? core::AnsiUpperCase(text) : text;
    const int n = width < 1 ? dlugosc(t) : dopasuj(canvas, width, t);
    if (n > 0)
        canvas.textOut(x, y, core::charLeft(t, n));
    return n;
}

void FormularzElement::ramki(Plotno& canvas, const point_transformer& t, int rowHeight,
                             const std::vector<Wiersz>& rows) const
{
    const Punkt p0 = t.transform(origin);
    const Punkt p1 = t.transform(prawyDolny());
    // The row height is truncated once and then multiplied. The captions and values compute their
    // rows the same way, so they stay in line with the frames: 85 units at 300 dpi give 100 pixels
    // and the fifth row starts at 400, although 340 units scaled at once would give 401.
    const int h = t.skalaY(rowHeight);
    canvas.rectangle(p0.x, p0.y, p1.x, p1.y);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int top = p0.y + int(k) * h;
        const int bottom = top + h;
        const Wiersz& w = rows[k];
        // Kind 3 draws the full frame here and goes on to the split below, so the two tests must
        // not become an else chain.
        if (w.podzial == 0 || w.podzial == 3)
            canvas.rectangle(p0.x, top, p1.x, bottom);
        if (w.podzial == 1 || w.podzial == 3) {
            canvas.rectangle(p0.x, top, p0.x + t.skalaX(w.a), bottom);
            canvas.rectangle(p0.x + t.skalaX(w.a) + 1, top, p1.x, bottom);
        } else if (w.podzial == 2) {
            canvas.rectangle(p0.x, top, p0.x + t.skalaX(w.a), bottom);
            canvas.rectangle(p0.x + t.skalaX(w.a) + 1, top, p0.x + t.skalaX(w.b), bottom);
            canvas.rectangle(p0.x + t.skalaX(w.b) + 1, top, p1.x, bottom);
        }
    }
}

namespace {

// The captions' font for the duration of a frame drawing.
class NapisyFont {
public:
    // Keeps a full copy of the font, taken before the body changes it, and the destructor puts it
    // back. The values drawn after the frames rely on that to appear in the font chosen in the
    // settings.
    explicit NapisyFont(Plotno& canvas) : canvas_(canvas), saved_(canvas.font())
    {
        ui::Font& f = canvas.font();
        f.Name = "Times New Roman";
        f.Size = 6;
        f.ExactSize = 0;
        f.Bold = f.Italic = f.Underline = f.StrikeOut = false;
    }
    ~NapisyFont() { canvas_.font() = saved_; }
    // A copy would put the font back a second time, at the end of its own scope.
    NapisyFont(const NapisyFont&) = delete;
    NapisyFont& operator=(const NapisyFont&) = delete;

private:
    Plotno& canvas_;
    ui::Font saved_;
};

// Font size changed for a scope.
class MniejszyFont {
public:
    // Lowers the size relative to the font in force, so nested use adds up; the earlier object
    // must end before the next one starts if both are to give the same size.
    MniejszyFont(Plotno& canvas, int by) : canvas_(canvas), saved_(canvas.font())
    {
        ui::Font& f = canvas.font();
        // ExactSize is lowered only when it is set; zero stays zero, the value drukujNa and the
        // captions' font give it.
        if (f.ExactSize > 0)
            f.ExactSize -= by;
        f.Size -= by;
    }
    ~MniejszyFont() { canvas_.font() = saved_; }
    MniejszyFont(const MniejszyFont&) = delete;
    MniejszyFont& operator=(const MniejszyFont&) = delete;

private:
    Plotno& canvas_;
    ui::Font saved_;
};

} // namespace

// --- FormularzPrzelew -------------------------------------------------------------------

void FormularzPrzelew::init(const params& p)
{
    // The measures are copied while Formularz::uloz has this form type selected in the settings.
    // Putting the old index back, or editing the settings later, therefore does not change a slip
    // already built.
    szerokosc = p.szerokosc;
    wysokosc = p.wysokosc;
    duzeLitery = p.duzeLitery;
    dataDruk = p.dataDruk;
    wierszWys = p.wierszWys;
    wierszNapis = p.wierszNapis;
    dxNazwa = p.dxNazwa;
    dxRach1 = p.dxRach1;
    dxRach2 = p.dxRach2;
    dxZnak = p.dxZnak;
    dxPln = p.dxPln;
    dxKwota = p.dxKwota;
    odbRachDzielony = p.odbRachDzielony;
    zlcRachDzielony = p.zlcRachDzielony;
}

// Writes one caption at the top of each row. A null entry leaves its row to the caller, which
// places the captions that belong to a split position. The 15 is in pixels and does not grow with
// the resolution.
void FormularzPrzelew::napisy(Plotno& canvas, const point_transformer& t, const char* const captions[9])
{
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(wierszWys);
    for (int k = 0; k < 9; ++k)
        if (captions[k])
            canvas.textOut(p0.x + 15, p0.y + k * h, captions[k]);
}

void FormularzPrzelew::drukujFormularz(Plotno& canvas, const point_transformer& t)
{
    NapisyFont font(canvas);
    // One entry per row: the kind of split, then the split positions. The account rows get their
    // two splits even when the account itself is printed undivided.
    ramki(canvas, t, wierszWys,
          {{0}, {0}, {2, dxRach1, dxRach2}, {1, dxKwota}, {2, dxRach1, dxRach2}, {0}, {0}, {0}, {0}});
    static const char* const captions[9] = {
        " nazwa odbiorcy ",
        " nazwa odbiorcy cd. ",
        " l.k. ",
        nullptr,
        " nr rachunku zleceniodawcy (przelew) / kwota słownie (wpłata) ",
        " nazwa zleceniodawcy ",
        " nazwa zleceniodawcy cd. ",
        " tytułem ",
        " tytułem cd. ",
    };
    napisy(canvas, t, captions);
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(wierszWys);
    canvas.textOut(p0.x + t.skalaX(dxRach1) + 3, p0.y + 2 * h, " nr rachunku odbiorcy");
    canvas.textOut(p0.x + t.skalaX(dxKwota) + 3, p0.y + 3 * h, " kwota ");
}

// Rows are addressed by their top, p0.y plus a multiple of h, and the text starts n below it. The
// three overflows arrive in pixels, already worked out for the whole group.
void FormularzPrzelew::drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t, int lo,
                                  int ro, int uo)
{
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(wierszWys);
    const int n = t.skalaY(wierszNapis);
    const int d = t.skalaX(dxNazwa);
    // The line loses what sticks out on both sides: 1350 units at 300 dpi are 1594 pixels, and
    // overflows of 20 and 30 leave 1544.
    const int w = t.skalaX(szerokosc) - lo - ro;
    // The larger of the indent and the overflow wins, they are not added. A slip starting at -30
    // with an overflow of 30 and an indent of 24 gets its text at 0, the edge of the printable
    // area.
    const int x = p0.x + std::max(d, lo);
    // Only the first row takes the top overflow into account; the rows below keep their places.
    const int y1 = std::max(n, uo);
    // Value columns are counted from the indent dxNazwa, while the frames' splits are counted from
    // the slip's edge.
    auto kolumna = [&](int c) { return p0.x + d + t.skalaX(c); };

    // Rows 1 and 2: the payee's name; row 1 only when a line fits above row 2's text.
    const std::string& odbiorca = order.wierzyciel.getNazwa();
    int k = 0;
    // Row 2's text starts at h + n. With h 100, n 20 and a text height of 42, an overflow of 0
    // gives 62 and row 1 is printed; an overflow of 90 gives 132, so k stays 0 and the name starts
    // in row 2 instead.
    if (canvas.textHeight("Pp") + y1 <= h + n)
        k = textOut(canvas, x, p0.y + y1, odbiorca, w);
    // With k at 0 this is the whole name. What does not fit row 2 either is not printed.
    if (k < dlugosc(odbiorca))
        textOut(canvas, x, p0.y + h + n, core::Trim(resztaPo(odbiorca, k)), w);

    // Row 3: the payee's account.
    int y = p0.y + 2 * h + n;
    textOut(canvas, x, y, order.wierzyciel.lk, 0);
    // A divided account goes into two columns, the bank number and the rest; otherwise one text
    // starts at the first column. Width 0 means that neither is cut.
    if (odbRachDzielony) {
        textOut(canvas, kolumna(dxRach1), y, order.wierzyciel.nrBanku, 0);
        textOut(canvas, kolumna(dxRach2), y, order.wierzyciel.reszta, 0);
    } else {
        textOut(canvas, kolumna(dxRach1), y, order.wierzyciel.getRachunek(false), 0);
    }

    // Row 4: the cross, the currency and the amount.
    y = p0.y + 3 * h + n;
    // A column of zero or less switches its field off. For a deposit the cross moves 55 units, 5.5
    // mm, to the right.
    if (dxZnak > 0)
        textOut(canvas, kolumna(order.rodzaj == WPLATA ? dxZnak + 55 : dxZnak), y, "X", 0);
    if (dxPln > 0)
        textOut(canvas, kolumna(dxPln), y, "PLN", 0);
    // An amount of zero or less leaves the field empty; row 5 treats the amount in words the same
    // way.
    if (dxKwota > 0 && order.kwota > 0)
        textOut(canvas, kolumna(dxKwota), y, kwotaTekst(order.kwota), 0);

    // Row 5: the amount in words on a deposit, else the payer's account.
    y = p0.y + 4 * h + n;
    if (order.rodzaj == WPLATA) {
        if (order.kwota > 0)
            textOut(canvas, x, y, kyutils::amountToWords(core::Currency::fromDouble(order.kwota)), 0);
    } else {
        textOut(canvas, x, y, order.dluznik.lk, 0);
        if (zlcRachDzielony) {
            textOut(canvas, kolumna(dxRach1), y, order.dluznik.nrBanku, 0);
            textOut(canvas, kolumna(dxRach2), y, order.dluznik.reszta, 0);
        } else {
            textOut(canvas, kolumna(dxRach1), y, order.dluznik.getRachunek(false), 0);
        }
    }

    // Rows 6 and 7: the payer's name.
    const std::string& zleceniodawca = order.dluznik.getNazwa();
    k = textOut(canvas, x, p0.y + 5 * h + n, zleceniodawca, w);
    if (k < dlugosc(zleceniodawca))
        textOut(canvas, x, p0.y + 6 * h + n, resztaPo(zleceniodawca, k), w);

    // Rows 8 and 9, then the date below the frames.
    drukujTytul(x - p0.x, 6 * h, order, canvas, t, lo, ro, uo);
    if (dataDruk)
        textOut(canvas, p0.x + t.skalaX(dxRach1), p0.y + 9 * h + n, core::DateToStr(order.data), 0);
}

// Called by drukujDane through the virtual table, so the tax slip replaces just these two rows and
// inherits the others. The x offset is relative to the slip's left edge and already includes the
// indent or overflow.
Punkt FormularzPrzelew::drukujTytul(int x, int, const TPrzelew& order, Plotno& canvas, const point_transformer& t,
                                    int lo, int ro, int)
{
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(wierszWys);
    const int n = t.skalaY(wierszNapis);
    const int w = t.skalaX(szerokosc) - lo - ro;
    // The count k refers to this trimmed copy, so the rest must be taken from it and not from
    // order.tytul.
    const std::string tytul = core::Trim(order.tytul);
    const int k = textOut(canvas, p0.x + x, p0.y + 7 * h + n, tytul, w);
    if (k < dlugosc(tytul))
        textOut(canvas, p0.x + x, p0.y + 8 * h + n, resztaPo(tytul, k), w);
    return {x, 8 * h};
}

// --- FormularzPodatki -------------------------------------------------------------------

void FormularzPodatki::init(const params& p)
{
    // The base part comes first: the tax slip prints rows 1 to 7 with the inherited code and needs
    // those measures as well.
    FormularzPrzelew::init(p);
    dxTypId = p.dxTypId;
    dxOkresRok = p.dxOkresRok;
    dxOkresTyp = p.dxOkresTyp;
    dxOkresNr1 = p.dxOkresNr1;
    dxOkresNr2 = p.dxOkresNr2;
    dxZobow = p.dxZobow;
}

void FormularzPodatki::drukujFormularz(Plotno& canvas, const point_transformer& t)
{
    NapisyFont font(canvas);
    // In row 8 the frames split 50 units to the left of the value columns, which leaves a gap
    // between the line and the value.
    ramki(canvas, t, wierszWys,
          {{0},
           {0},
           {2, dxRach1, dxRach2},
           {1, dxKwota},
           {2, dxRach1, dxRach2},
           {0},
           {0},
           {2, dxTypId - 50, dxOkresRok - 50},
           {3, dxZobow}});
    static const char* const captions[9] = {
        " 01. nazwa i adres organu podatkowego ",
        " 02. nazwa i adres organu podatkowego cd. ",
        " 03. nr rachunku bankowego organu podatkowego ",
        nullptr,
        " 06. nr rachunku bankowego zobowiązanego (polecenie przelewu) / kwota słownie (wpłata gotówkowa) ",
        " 07. nazwa i adres zobowiązanego ",
        " 08. nazwa i adres zobowiązanego cd. ",
        " 09. NIP lub identyfikator uzupełniający zobowiązanego ",
        " 12. symbol formularza lub płatności ",
    };
    napisy(canvas, t, captions);
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(wierszWys);
    canvas.textOut(p0.x + t.skalaX(dxZnak - 30), p0.y + 3 * h, " 04. ");
    canvas.textOut(p0.x + t.skalaX(dxKwota) + 3, p0.y + 3 * h, " 05. kwota ");
    canvas.textOut(p0.x + t.skalaX(dxTypId - 50) + 15, p0.y + 7 * h, " 10. typ identyfikatora ");
    canvas.textOut(p0.x + t.skalaX(dxOkresRok - 50) + 15, p0.y + 7 * h, " 11. okres (rok, typ okresu, nr okresu) ");
    canvas.textOut(p0.x + t.skalaX(dxZobow) + 15, p0.y + 8 * h,
                   " 13. identyfikacja zobowiązania (rodzaj dokumentu np. decyzja, tytuł wykonawczy) ");
}

// The tax fields travel inside the order's title as tags, so the title is never printed as plain
// text here. The y positions are computed from the row height and not from the unnamed argument.
Punkt FormularzPodatki::drukujTytul(int x, int, const TPrzelew& order, Plotno& canvas, const point_transformer& t,
                                    int lo, int ro, int)
{
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(wierszWys);
    const int n = t.skalaY(wierszNapis);
    const int w = t.skalaX(szerokosc) - lo - ro;
    const int v = p0.x + x;
    const int y8 = p0.y + 7 * h + n;
    const int y9 = p0.y + 8 * h + n;
    textOut(canvas, v, y8, getTag(order.tytul, TAG_NIP), t.skalaX(dxTypId - 50));
    textOut(canvas, v + t.skalaX(dxTypId), y8, getTag(order.tytul, TAG_ID), t.skalaX(dxTypId + 50));
    const std::string okres = getTag(order.tytul, TAG_OK);
    // The period is cut by fixed character positions, counted from 1; positions 3 and 5 are
    // skipped as separators. "24 M 05" has exactly 7 characters and gives "24", "M" and "05". A
    // shorter text leaves all three cells empty.
    if (dlugosc(okres) >= 7) {
        textOut(canvas, v + t.skalaX(dxOkresRok), y8, core::charCopy(okres, 1, 2), t.skalaX(dxOkresRok + 100));
        textOut(canvas, v + t.skalaX(dxOkresTyp), y8, core::charCopy(okres, 4, 1), t.skalaX(dxOkresRok + 50));
        textOut(canvas, v + t.skalaX(dxOkresNr1), y8, core::charCopy(okres, 6, 5), t.skalaX(dxOkresRok + 100));
    }
    textOut(canvas, v, y9, getTag(order.tytul, TAG_SF), t.skalaX(dxZobow));
    textOut(canvas, v + t.skalaX(dxZobow), y9, getTag(order.tytul, TAG_TY), w);
    return {x, 8 * h};
}

// --- FormularzPotwierdzenie -------------------------------------------------------------

void FormularzPotwierdzenie::init(const params& p)
{
    // The confirmation has its own size settings, stored in the common fields, so prawyDolny and
    // the group's overflow calculation work for it unchanged.
    szerokosc = p.qSzerokosc;
    wysokosc = p.qWysokosc;
    qWierszWys = p.qWierszWys;
    qWierszNapis = p.qWierszNapis;
    qLmarg = p.qLmarg;
    duzeLitery = p.duzeLitery;
}

void FormularzPotwierdzenie::drukujFormularz(Plotno& canvas, const point_transformer& t)
{
    NapisyFont font(canvas);
    const Punkt p0 = t.transform(origin);
    const Punkt p1 = t.transform(prawyDolny());
    const int h = t.skalaY(qWierszWys);
    canvas.rectangle(p0.x, p0.y, p1.x, p1.y);
    // Only these rows, counted from 0, get frames of their own. Rows 2 and 3 and the space below
    // row 4 stay open for names that run over several lines.
    for (int k : {0, 1, 4})
        canvas.rectangle(p0.x, p0.y + k * h, p1.x, p0.y + (k + 1) * h);
    canvas.textOut(p0.x + 15, p0.y, " nr rachunku odbiorcy ");
    canvas.textOut(p0.x + 15, p0.y + h, " nr rachunku odbiorcy cd. ");
    canvas.textOut(p0.x + 15, p0.y + 2 * h, " odbiorca: ");
    canvas.textOut(p0.x + 15, p0.y + 4 * h, " kwota: ");
    canvas.textOut(p0.x + 15, p0.y + 6 * h, " zleceniodawca: ");
}

void FormularzPotwierdzenie::nazwa(Plotno& canvas, int x, int y, const std::string& name, int width, int h) const
{
    const int t = canvas.textHeight("Pq") + 2;
    std::string rest = name;
    int k = textOut(canvas, x, y, rest, width);
    for (int line = 1; line <= 3 && k < dlugosc(rest); ++line) {
        // Four lines take 4t and the two open rows offer 2h, hence the test 2t < h. With h 100 a
        // line of 48 allows the fourth line, a line of 50 stops after three.
        if (line == 3 && 2 * t >= h)
            break;
        // The count k belongs to the current rest, so the two must be renewed together.
        rest = resztaPo(rest, k);
        k = textOut(canvas, x, y + line * t, rest, width);
    }
}

void FormularzPotwierdzenie::drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t, int lo,
                                        int ro, int uo)
{
    const Punkt p0 = t.transform(origin);
    const int h = t.skalaY(qWierszWys);
    const int n = t.skalaY(qWierszNapis);
    const int w = t.skalaX(szerokosc) - lo - ro;
    const int x = p0.x + std::max(t.skalaX(qLmarg), lo);
    const int y1 = std::max(n, uo);

    const std::string rachunek = order.wierzyciel.getRachunek(false);
    // The account goes on one line if it fits; what remains goes to the second row without a width
    // limit, so no digits are dropped by the cut.
    const int k = textOut(canvas, x, p0.y + y1, rachunek, w);
    if (k < dlugosc(rachunek))
        textOut(canvas, x, p0.y + h + n, resztaPo(rachunek, k), 0);
    {
        // The inner block ends this object before the amount is printed, which keeps the amount at
        // full size. It also lets the second name start from the restored font, so both names are
        // 2 smaller and not 2 and 4.
        MniejszyFont small(canvas, 2);
        nazwa(canvas, x, p0.y + 2 * h + n, order.wierzyciel.getNazwa(), w, h);
    }
    if (order.kwota > 0)
        textOut(canvas, x, p0.y + 4 * h + n, kwotaTekst(order.kwota), 0);
    MniejszyFont small(canvas, 2);
    nazwa(canvas, x, p0.y + 5 * h + n, order.dluznik.getNazwa(), w, h);
}

// --- FormularzGrupa ---------------------------------------------------------------------

FormularzGrupa::FormularzGrupa(int liczba) : elementy_(std::size_t(std::max(0, liczba)), nullptr) {}

FormularzGrupa::~FormularzGrupa()
{
    // Slots never filled are null, and deleting null does nothing.
    for (FormularzElement* e : elementy_)
        delete e;
}

// Takes ownership of an element made with new and deletes the slot's previous one, so the same
// pointer must not be set again or placed in two slots. An index out of range, negative ones
// included, makes at() throw; null empties the slot.
void FormularzGrupa::ustaw(int index, FormularzElement* element)
{
    FormularzElement*& slot = elementy_.at(std::size_t(index));
    delete slot;
    slot = element;
}

void FormularzGrupa::drukujDane(const TPrzelew& order, Plotno& canvas, const point_transformer& t)
{
    // The corners nearest to and farthest from the paper's corner decide the overflows.
    const FormularzElement* gora = nullptr;
    const FormularzElement* dol = nullptr;
    long long best = 0, worst = 0;
    for (const FormularzElement* e : elementy_) {
        if (!e)
            continue;
        // Squared distances are enough for comparing. The 1LL factor makes the products long long,
        // so large coordinates do not overflow an int.
        const long long d1 = 1LL * e->origin.x * e->origin.x + 1LL * e->origin.y * e->origin.y;
        const Punkt br = e->prawyDolny();
        const long long d2 = 1LL * br.x * br.x + 1LL * br.y * br.y;
        // On equal distances the element in the earlier slot is kept. Both pointers are set by the
        // first element found, so testing gora afterwards covers dol too.
        if (!gora || d1 < best) {
            gora = e;
            best = d1;
        }
        if (!dol || d2 > worst) {
            dol = e;
            worst = d2;
        }
    }
    if (!gora)
        return;
    const Punkt a = t.transform(gora->origin);
    const Punkt b = t.transform(dol->prawyDolny());
    // With a slip at x = 30 and a printable offset of 42 units at 300 dpi, a.x is -12 * 1.181 =
    // -14 and the overflow is 14 pixels. A slip starting inside the area gives 0.
    const int lo = a.x < 0 ? -a.x : 0;
    const int uo = a.y < 0 ? -a.y : 0;
    const int right = canvas.clipRect().Right;
    const int ro = right < b.x ? b.x - right : 0;
    // The slips of a group share one set of overflows, so their values sit at the same places even
    // when only one of them sticks out.
    for (FormularzElement* e : elementy_)
        if (e)
            e->drukujDane(order, canvas, t, lo, ro, uo);
}

void FormularzGrupa::drukujFormularz(Plotno& canvas, const point_transformer& t)
{
    for (FormularzElement* e : elementy_)
        if (e)
            e->drukujFormularz(canvas, t);
}

// --- FormularzBuilder -------------------------------------------------------------------

FormularzElement* FormularzBuilder::utworzElement(int kind, int x, int y) const
{
    // The caller owns the result. An unknown kind gives null, which FormularzGrupa accepts as an
    // empty slot and skips.
    FormularzElement* e = nullptr;
    switch (kind) {
    case 0: e = new FormularzPrzelew(x, y); break;
    case 1: e = new FormularzPodatki(x, y); break;
    case 2: e = new FormularzPotwierdzenie(x, y); break;
    default: return nullptr;
    }
    e->init(p_);
    return e;
}

// --- Formularz --------------------------------------------------------------------------

Formularz::Formularz(int indeks) : indeks_(indeks) { uloz(); }
Formularz::~Formularz() = default;

// Builds the groups for this form type. The settings object is shared and knows one selected type
// at a time, so the type is switched here for the duration of the layout.
void Formularz::uloz()
{
    params& p = ustawienia;
    const int remembered = p.getRodzajIndex();
    // Must come before the margins are read and before utworzElement copies the measures, or they
    // would be those of the previously selected type.
    p.setRodzajIndex(indeks_);
    grupy_.clear();
    const int slip = czyPodatkowy(indeks_) ? 1 : 0;
    const FormularzBuilder b(p);
    const int l1 = p.mrgLewy1, l2 = p.mrgLewy2, g1 = p.mrgGorny1, g2 = p.mrgGorny2;
    auto grupa = [&](std::initializer_list<std::tuple<int, int, int>> elements) {
        auto g = std::make_unique<FormularzGrupa>(int(elements.size()));
        int i = 0;
        for (const auto& [kind, x, y] : elements)
            g->ustaw(i++, b.utworzElement(kind, x, y));
        grupy_.push_back(std::move(g));
    };
    // Two left and two top margins span a grid of up to four slips. An index outside the cases
    // leaves no groups, and printing then draws nothing.
    switch (indeks_) {
    case 0:
    case 6: grupa({{slip, l1, g1}, {slip, l2, g1}, {slip, l1, g2}, {slip, l2, g2}}); break;
    case 1: grupa({{slip, l1, g1}, {slip, l2, g1}}); break;
    case 2:
    case 7: grupa({{slip, l1, g1}, {slip, l1, g2}}); break;
    case 3:
        // Confirmations on the left form a group apart from the slips on the right, so an overflow
        // at the left edge does not shift or narrow the text of the right column.
        grupa({{2, l1, g1}, {2, l1, g2}});
        grupa({{slip, l2, g1}, {slip, l2, g2}});
        break;
    case 4:
        grupa({{2, l1, g1}});
        grupa({{slip, l2, g1}, {slip, l2, g2}});
        break;
    case 5: grupa({{slip, l1, g1}}); break;
    default: break;
    }
    // The other users of the settings find the type they had selected.
    p.setRodzajIndex(remembered);
}

void Formularz::kalibruj(prn::Printer& printer)
{
    // Landscape is for the types that put two full slips side by side. It is set before the
    // offsets are read, because turning the page changes its unprintable margins.
    printer.SetLandscape(indeks_ == 0 || indeks_ == 1 || indeks_ == 6);
    transformer_.kalibruj(printer.Resolution(), printer.OffsetX(), printer.OffsetY());
}

// The common path of both public print methods; a null order means a test sheet with frames only.
bool Formularz::drukujNa(prn::Printer& printer, const TPrzelew* order)
{
    blad_.clear();
    kalibruj(printer);
    ui::CursorGuard cursor(ui::crHourGlass);
    // When the caller has already begun a job, the sheet is drawn into it and the caller ends it.
    // Otherwise the job is begun and ended here.
    const bool own = !printer.Printing();
    if (own && !printer.BeginDoc(order ? "Przelew" : "Formularz przelewu")) {
        const std::string name = printer.PrinterName();
        blad_ = name.empty() ? "Brak drukarki: nie zainstalowano żadnej drukarki"
                             : "Nie można rozpocząć wydruku na drukarce " + name;
        return false;
    }
    try {
        // The device values are known once the job has begun.
        kalibruj(printer);
        ui::Canvas& c = printer.Canvas();
        c.Font.Name = ustawienia.fNazwa;
        c.Font.Size = ustawienia.fRozmiar;
        c.Font.ExactSize = 0;
        const int ox = printer.OffsetX(), oy = printer.OffsetY();
        const ui::Rect page = c.ClipRect();
        // The canvas counts from the paper's corner, so the offsets come off the right and bottom
        // edges: 2450 with an offset of 50 leaves a width of 2400.
        Plotno plotno(c, ox, oy, ui::Rect{0, 0, page.Right - ox, page.Bottom - oy});
        for (const auto& g : grupy_) {
            // Without an order the frames are drawn whatever the setting says; with one, only if
            // drukForm is on. They come before the values within each group.
            if (!order || ustawienia.drukForm)
                g->drukujFormularz(plotno, transformer_);
            if (order)
                g->drukujDane(*order, plotno, transformer_);
        }
        // Kept inside the try block, so that an exception at the end of the job is reported like
        // one during drawing.
        if (own)
            printer.EndDoc();
    } catch (const std::exception& e) {
        // Aborts the job even if the caller had begun it, so after false the caller must not go on
        // printing into it.
        printer.Abort();
        blad_ = e.what();
        return false;
    } catch (...) {
        printer.Abort();
        blad_ = "Błąd podczas drukowania";
        return false;
    }
    return true;
}

bool Formularz::drukuj(const TPrzelew& order, prn::Printer* printer)
{
    // Used only when the caller passes no printer; it has to live until drukujNa returns.
    prn::Printer local;
    return drukujNa(printer ? *printer : local, &order);
}

bool Formularz::drukujFormularze(prn::Printer* printer)
{
    prn::Printer local;
    return drukujNa(printer ? *printer : local, nullptr);
}

} // namespace przelewy
