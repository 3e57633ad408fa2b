/*
 * Checks what a clerk types for a data field, first key by key, then as a whole when it is
 * written. writeOrSay passes the text to writeClerkText, which turns conversion and range
 * exceptions into a Polish sentence, and then shows that sentence under the field's caption. An
 * empty sentence means the text was written. Both stages compare typedDecimals with moneyDecimals,
 * so they apply the same limit.
 */
#include "ui/detail/FieldText.h"

#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/detail/ControlImpl.h"

#include "core/Exception.h"
#include "core/Text.h"

#include "data/Field.h"

#include <cctype>

namespace ui::detail {

namespace {

int typedDecimals(const std::string& text)
{
    // The last comma or dot is taken as the decimal sign, and counting stops at the first
    // character that is no digit: "1.234,50" gives 2, "12,5 zł" gives 1.
    const std::size_t sep = text.find_last_of(",.");
    if (sep == std::string::npos)
        return 0;
    int n = 0;
    for (std::size_t i = sep + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        ++n;
    return n;
}

std::string decimalsProblem(const std::string& text, int places)
{
    return "„" + text + "” nie jest poprawną kwotą: kwota ma najwyżej " + std::to_string(places) +
           (places == 1 ? " miejsce" : " miejsca") + " po przecinku.";
}

std::string notConverted(const data::Field& f, const std::string& text)
{
    using data::FieldType;
    const std::string quoted = "„" + text + "”";
    if (data::isIntegerType(f.DataType()))
        return quoted + " nie jest liczbą całkowitą.";
    switch (f.DataType())
    {
    case FieldType::ftCurrency:
    case FieldType::ftBCD:
    case FieldType::ftFMTBcd: return quoted + " nie jest poprawną kwotą.";
    case FieldType::ftFloat:
    case FieldType::ftExtended:
    case FieldType::ftSingle: return quoted + " nie jest poprawną liczbą.";
    case FieldType::ftTime: return quoted + " nie jest poprawną godziną. Godzinę podaje się jako gg:mm.";
    case FieldType::ftDate:
    case FieldType::ftDateTime:
    case FieldType::ftTimeStamp:
    case FieldType::ftOraTimeStamp:
        return quoted + " nie jest poprawną datą. Datę podaje się jako dd.mm.rrrr albo rrrr-mm-dd.";
    default: return quoted + " nie jest poprawną wartością tego pola.";
    }
}

}  // namespace

int moneyDecimals(const data::Field& f)
{
    switch (f.DataType())
    {
    case data::FieldType::ftCurrency: return 2;
    case data::FieldType::ftBCD:
    case data::FieldType::ftFMTBcd: return f.Size() > 0 ? f.Size() : -1;  // 0: a scale not known
    default: return -1;
    }
}

bool fieldTakesKey(const data::Field& f, char32_t key, const std::string& before, const std::string& after)
{
    // keyShift() holds the modifiers while EventRouter handles a key press and is put back
    // afterwards, so this test means something only when called from a key handler.
    if (keyShift() & (ssCtrl | ssAlt))
        return true;  // Ctrl+A and the like are the edit's commands
    if (!f.IsValidChar(key))
        return false;
    if (key < 32 || f.OnSetText)
        return true;
    const int places = moneyDecimals(f);
    // A text that already has too many (pasted) may still be mended.
    const int now = typedDecimals(after);
    // With two places, a 1 typed after "12,50" makes three decimals out of two and is refused; a
    // digit replaced in a pasted "1,2345" leaves four as before and passes.
    return places < 0 || now <= places || now <= typedDecimals(before);
}

std::string writeClerkText(data::Field& f, const std::string& text)
{
    // Decimals are counted before SetText, so a text with too many never reaches the field.
    // Exceptions other than the two kinds caught below go on to the caller.
    const std::string trimmed = core::Trim(text);
    // A field with its own text conversion (OnSetText) rounds nothing of ours.
    if (const int places = f.OnSetText ? -1 : moneyDecimals(f); places >= 0 && typedDecimals(trimmed) > places)
        return decimalsProblem(trimmed, places);
    try
    {
        f.SetText(text);
        return {};
    }
    catch (const core::EConvertError&)
    {
        return notConverted(f, trimmed);
    }
    catch (const core::ERangeError&)
    {
        return "„" + trimmed + "” wykracza poza zakres wartości tego pola.";
    }
}

std::string fieldCaption(const Control& c, const data::Field& f)
{
    std::string name = CaptionOfLabelFor(c);
    return name.empty() ? f.DisplayLabel() : name;
}

void sayFieldProblem(const std::string& name, const std::string& problem)
{
    MessageBox("Pole „" + name + "”: " + problem, "Uwaga", MB_OK | MB_ICONWARNING);
}

bool writeOrSay(Control& c, data::Field& f, const std::string& text)
{
    const std::string problem = writeClerkText(f, text);
    if (problem.empty())
        return true;
    // The message comes first and the focus after it, so that the box does not take the focus away
    // again.
    sayFieldProblem(fieldCaption(c, f), problem);
    c.SetFocus();
    return false;
}

}  // namespace ui::detail
