/*
 * Writes the rows as a text table whose cells are padded with blanks to fixed widths. makeReport
 * first settles the list of columns and their widths, then builds the heading and rules from it,
 * and then prints each row while adding up the totals, which close the table. Header and footer
 * texts are written even when there is no data set.
 */
#include "sqr/T_MNG_SQR_TXT.h"

#include <map>
#include <vector>

#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "sqr/SQRParamRefs.h"

namespace sqr {

std::string T_MNG_SQR_TXT::makeReport(data::DataSet* ds) {
    // The default must be set before sep is bound below, since sep refers to the script's value
    // for the rest of the method.
    if (script_.columnSeparator().empty()) script_.setColumnSeparator(" ");
    const std::string& sep = script_.columnSeparator();
    const std::string crlf = lineBreak();
    SQROutputFile out;
    out.create(outputFileName(".txt"));

    out.write(substituteParamsInText(script_.paramValues(), script_.header()) + crlf);
    if (!core::Trim(script_.headerExt()).empty())
        out.write(substituteParamsInText(script_.paramValues(), script_.headerExt()) + crlf);

    if (ds) {
        if (!ds->Active()) ds->Open();
        struct Col {
            data::Field* field;
            int width;
            bool summed;
        };
        std::vector<Col> cols;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            data::Field& f = ds->Fields(i);
            int s = script_.widthSetting(f.FieldName());
            // A negative width setting hides the column. A hidden column that is summed still
            // enters the list, with width -1, so that its total is kept; the printing loops skip
            // it.
            if (s < 0) {
                if (isSummed(f)) cols.push_back({&f, -1, true});
                continue;
            }
            int cap = static_cast<int>(core::charLength(script_.caption(f.FieldName())));
            // Zero means automatic width. With a display width of 8 and a caption of 11
            // characters, settings 0 and 5 both give 11, while 20 gives 20, so a caption is not
            // cut.
            int w = s == 0 ? std::max(f.DisplayWidth(), cap) : std::max(s, cap);
            cols.push_back({&f, w, isSummed(f)});
        }
        const int ordW = script_.ordinalWidth();
        std::string head;
        if (script_.ordinalColumn()) head += padText("Lp.", ordW, 'L') + sep;
        for (const Col& c : cols) {
            if (c.width < 0) continue;
            head += padText(script_.caption(c.field->FieldName()), c.width, c.width > 15 ? 'P' : 'L') + sep;
        }
        head += crlf;
        // head already ends with its line break here, so the rules are as long as the heading
        // including those characters.
        const std::size_t lineLen = core::charLength(head);
        std::string rule;
        for (std::size_t i = 0; i < lineLen; ++i) rule += '=';
        rule += crlf;
        std::string rowRule;
        if (!script_.rowSeparator().empty()) {
            for (std::size_t i = 0; i < lineLen; ++i) rowRule += script_.rowSeparator();
            rowRule += crlf;
        }
        out.write(rule + head + rule);

        // Must run before the rows are printed, because a numeric cell uses DisplayText if its
        // field has a display format. A blank script format leaves the field's own one in place.
        for (int i = 0; i < ds->FieldCount(); ++i) {
            data::Field& f = ds->Fields(i);
            std::string fmt = script_.displayFormat(f.FieldName());
            if (f.IsNumeric() && !core::Trim(fmt).empty()) f.SetDisplayFormat(fmt);
        }
        // The letter names the side that gets the blanks: 'L' pushes a number to the right edge,
        // and centred fields are treated like left-aligned ones.
        auto side = [](const data::Field& f) { return f.GetAlignment() == data::Alignment::taRightJustify ? 'L' : 'P'; };

        std::map<std::string, core::Currency> totals;
        int no = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            std::string line;
            if (script_.ordinalColumn()) line += padText(std::to_string(++no), ordW, 'L') + sep;
            for (const Col& c : cols) {
                // Adding a zero for null still creates the entry, so the totals line appears once
                // a row has been read, even if all its values were null.
                if (c.summed) totals[c.field->FieldName()] += c.field->IsNull() ? core::Currency() : c.field->AsCurrency();
                if (c.width < 0) continue;
                std::string text = c.field->IsNumeric() && !c.field->DisplayFormat().empty() ? c.field->DisplayText()
                                                                                             : c.field->EditText();
                // padText does not cut, so charLeft does it first. With width 5, both "1234567"
                // and "12" then take 6 characters, which keeps the columns aligned.
                line += padText(core::charLeft(text, c.width), c.width, side(*c.field)) + sep;
            }
            out.write(line + crlf + rowRule);
        }
        if (!totals.empty()) {
            std::string line;
            // The blanks number width + 1 to match what padText produces; otherwise the totals
            // would slip out from under their columns.
            if (script_.ordinalColumn()) line += std::string(static_cast<std::size_t>(ordW + 1), ' ') + sep;
            for (const Col& c : cols) {
                if (c.width < 0) continue;
                if (c.summed) {
                    std::string t = core::FormatCurr(script_.displayFormat(c.field->FieldName()),
                                                     totals[c.field->FieldName()]);
                    line += padText(core::charLeft(t, c.width), c.width, side(*c.field));
                } else {
                    line += std::string(static_cast<std::size_t>(c.width + 1), ' ');
                }
                line += sep;
            }
            out.write(rule + line + crlf + rule);
        }
    }
    out.write(" " + crlf);
    out.write(substituteParamsInText(script_.paramValues(), script_.footer()) + " " + crlf);
    std::string path = out.path();
    // An explicit close is needed: it writes out the buffered rest of the text, which the
    // destructor of out would drop.
    out.close();
    return path;
}

} // namespace sqr
