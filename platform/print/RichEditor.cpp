/*
 * Shows RTF in a Qt text widget, lets it be edited and turns the result back into RTF. LoadRtf()
 * parses the bytes into a model, and fill() builds the Qt document from it, with custom format
 * properties holding what Qt has no place for. While nothing has changed, Rtf() returns the loaded
 * bytes; after a change Impl::write() reads the widget as units, splices them into the source and
 * checks the outcome, or else has Writer write everything anew. The source and the model must stay
 * a pair, because pictures and fields refer to them by number.
 */
#include "print/RichEditor.h"

#include "core/CodePage.h"
#include "print/RtfModel.h"
#include "print/RtfRenderer.h"
#include "print/RtfSplice.h"
#include "ui/FormLoader.h"
#include "ui/detail/ControlImpl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace prn {

namespace {

using namespace rtfmodel;
using rtfsplice::CharLook;
using rtfsplice::ParLook;
using rtfsplice::Unit;

// Twips to the editor's pixels (96 per inch) and back.
double px(int twips) { return twips / 15.0; }
// Rounding makes the way there and back exact for whole twips: 100 twips are 6.67 pixels and come
// back as 100. Truncation would make untouched paragraphs look changed.
int twips(double pixels) { return int(std::lround(pixels * 15.0)); }

// ui::Color keeps red in the lowest byte, then green, then blue, so 0x0000FF is red.
QColor qcolor(ui::Color c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
ui::Color color(const QColor& c) { return ui::RGB(c.red(), c.green(), c.blue()); }

// Properties the editor keeps on its formats.
constexpr int kBorders = QTextFormat::UserProperty + 1;     // block: border sides (ParFmt::Side)
constexpr int kSpacer = QTextFormat::UserProperty + 2;      // block: see fill
constexpr int kCellSides = QTextFormat::UserProperty + 3;   // table cell: sides with a line
constexpr int kStyle = QTextFormat::UserProperty + 4;       // block: paragraph style number
constexpr int kKeep = QTextFormat::UserProperty + 5;        // block: lines kept on one page
constexpr int kLeaders = QTextFormat::UserProperty + 6;     // block: tab leaders by position
constexpr int kProtect = QTextFormat::UserProperty + 7;     // character: protected text
constexpr int kStory = QTextFormat::UserProperty + 8;       // frame: a header or footer by its word
constexpr int kFieldId = QTextFormat::UserProperty + 9;     // field picture: where it stands in the source
constexpr int kFieldText = QTextFormat::UserProperty + 10;  // field picture: the number shown
constexpr int kParExtra = QTextFormat::UserProperty + 11;   // block: ParLook::extra
constexpr int kSideWords = QTextFormat::UserProperty + 12;  // block: ParLook::sideWords

// Protection and colours are set only where the look has them. lookOf() relies on that to tell an
// unset colour from one that happens to be black or white. Sizes come in half points: 21 becomes
// 10.5 pt.
QTextCharFormat toQt(const CharLook& l)
{
    QTextCharFormat c;
    c.setFontFamilies({QString::fromStdString(l.family)});
    c.setFontPointSize(l.halfPoints / 2.0);
    c.setFontWeight(l.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(l.italic);
    c.setFontUnderline(l.underline);
    c.setFontStrikeOut(l.strike);
    c.setVerticalAlignment(l.vpos == 'u'   ? QTextCharFormat::AlignSuperScript
                           : l.vpos == 'd' ? QTextCharFormat::AlignSubScript
                                           : QTextCharFormat::AlignNormal);
    if (l.protect)
        c.setProperty(kProtect, true);
    if (l.fg)
        c.setForeground(qcolor(*l.fg));
    if (l.bg)
        c.setBackground(qcolor(*l.bg));
    return c;
}

QTextCharFormat charFormat(const Doc& d, const CharFmt& f) { return toQt(rtfsplice::lookOf(d, f)); }

// What the editor shows of a character: where no font is set (a new table's cells), the
// document's default font at 12 pt.
CharLook lookOf(const QTextCharFormat& c, const QTextDocument& qd)
{
    CharLook l;
    const QStringList fam = c.fontFamilies().toStringList();
    l.family = fam.isEmpty() ? qd.defaultFont().family().toStdString() : fam.front().toStdString();
    // 24 half points are the 12 pt used where the format names no size; LoadRtf() gives the
    // document's default font the same size.
    l.halfPoints = c.fontPointSize() > 0 ? int(std::lround(c.fontPointSize() * 2)) : 24;
    l.bold = c.fontWeight() >= QFont::Bold;
    l.italic = c.fontItalic();
    l.underline = c.fontUnderline();
    l.strike = c.fontStrikeOut();
    l.vpos = c.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 'u'
             : c.verticalAlignment() == QTextCharFormat::AlignSubScript ? 'd'
                                                                         : 0;
    l.protect = c.boolProperty(kProtect);
    if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush)
        l.fg = color(c.foreground().color());
    // A brush of style NoBrush counts as no background. SetTextBackground() sets such a brush to
    // remove a colour, since merging cannot take the property away.
    if (c.hasProperty(QTextFormat::BackgroundBrush) && c.background().style() != Qt::NoBrush)
        l.bg = color(c.background().color());
    return l;
}

QTextOption::TabType tabType(char kind)
{
    return kind == 'r' ? QTextOption::RightTab : kind == 'c' ? QTextOption::CenterTab
                         : kind == 'd'                       ? QTextOption::DelimiterTab
                                                             : QTextOption::LeftTab;
}

// Borders, style, keep and extra words are stored only when they are set, as a missing property
// reads back as zero, false or empty in lookOf(). Measures go from twips to pixels, so an indent
// of 720 becomes 48.
QTextBlockFormat toQt(const ParLook& p)
{
    QTextBlockFormat b;
    if (p.borders)
        b.setProperty(kBorders, p.borders);
    if (p.shading)
        b.setBackground(qcolor(*p.shading));
    if (p.style)
        b.setProperty(kStyle, p.style);
    if (p.keep)
        b.setProperty(kKeep, true);
    if (!p.extra.empty())
        b.setProperty(kParExtra, QString::fromStdString(p.extra));
    QStringList sideWords;
    for (const std::string& w : p.sideWords)
        sideWords.append(QString::fromStdString(w));
    // The four words are stored together or not at all, so that their index keeps telling which
    // side each belongs to.
    if (std::any_of(std::begin(p.sideWords), std::end(p.sideWords), [](const std::string& w) { return !w.empty(); }))
        b.setProperty(kSideWords, sideWords);
    b.setAlignment(p.align == 'c'   ? Qt::AlignHCenter
                   : p.align == 'r' ? Qt::AlignRight
                   : p.align == 'j' ? Qt::AlignJustify
                                    : Qt::AlignLeft);
    b.setLeftMargin(px(p.li));
    b.setRightMargin(px(p.ri));
    b.setTextIndent(px(p.fi));
    b.setTopMargin(px(p.sb));
    b.setBottomMargin(px(p.sa));
    QList<QTextOption::Tab> tabs;
    QVariantMap leaders;
    for (const rtfsplice::TabLook& t : p.tabs)
    {
        tabs.append(QTextOption::Tab(px(t.pos), tabType(t.kind), t.kind == 'd' ? QChar(',') : QChar()));
        // Qt's tab has no leader, so leaders live in a map keyed by the position in twips.
        // lookOf() builds the same key from the pixel position, which works because twips() rounds
        // back to the same number.
        if (t.leader)
            leaders.insert(QString::number(t.pos), QString(QChar(t.leader)));
    }
    b.setTabPositions(tabs);
    if (!leaders.isEmpty())
        b.setProperty(kLeaders, leaders);
    return b;
}

QTextBlockFormat blockFormat(const ParFmt& p, const Doc& d) { return toQt(rtfsplice::lookOf(d, p)); }

// The inverse of toQt() for paragraphs; a field added to one needs its counterpart in the other,
// or write() finds a difference that nobody made. inTable goes straight to intbl, since a block
// format does not tell whether it stands in a cell.
ParLook lookOf(const QTextBlockFormat& b, bool inTable)
{
    ParLook p;
    const Qt::Alignment a = b.alignment();
    p.align = a & Qt::AlignHCenter ? 'c' : a & Qt::AlignRight ? 'r' : a & Qt::AlignJustify ? 'j' : 'l';
    p.li = twips(b.leftMargin());
    p.ri = twips(b.rightMargin());
    p.fi = twips(b.textIndent());
    p.sb = twips(b.topMargin());
    p.sa = twips(b.bottomMargin());
    const QVariantMap leaders = b.property(kLeaders).toMap();
    for (const QTextOption::Tab& t : b.tabPositions())
    {
        rtfsplice::TabLook tl;
        tl.pos = twips(t.position);
        tl.kind = t.type == QTextOption::RightTab       ? 'r'
                  : t.type == QTextOption::CenterTab    ? 'c'
                  : t.type == QTextOption::DelimiterTab ? 'd'
                                                        : 'l';
        const QString leader = leaders.value(QString::number(tl.pos)).toString();
        tl.leader = leader.isEmpty() ? 0 : char(leader.at(0).unicode());
        p.tabs.push_back(tl);
    }
    p.borders = b.intProperty(kBorders);
    if (b.hasProperty(QTextFormat::BackgroundBrush) && b.background().style() != Qt::NoBrush)
        p.shading = color(b.background().color());
    p.style = b.intProperty(kStyle);
    p.keep = b.boolProperty(kKeep);
    p.intbl = inTable;
    p.extra = b.stringProperty(kParExtra).toStdString();
    const QStringList sideWords = b.property(kSideWords).toStringList();
    // The order is top, bottom, left, right. Words of a side whose border has since been removed
    // are dropped, so an old line description does not come back with the paragraph.
    for (int i = 0; i < 4 && i < sideWords.size(); ++i)
        if (p.borders & (i == 0 ? ParFmt::Top : i == 1 ? ParFmt::Bottom : i == 2 ? ParFmt::Left : ParFmt::Right))
            p.sideWords[i] = sideWords[i].toStdString();
    return p;
}

// A page number field shows as a picture of the number it last had, standing on the line's
// base like the text around it (drawn at twice the size for a sharp zoom).
QString fieldImage(QTextDocument* qd, const QTextCharFormat& f, long long id, const QString& text, QSizeF& size)
{
    // The id makes the resource name, so two fields at different places in the source do not share
    // a picture.
    const QString name = QStringLiteral("rtffield:%1").arg(id);
    const QString shown = text.isEmpty() ? QStringLiteral("#") : text;
    QFont font = f.font();
    font.setPointSizeF(f.fontPointSize() > 0 ? f.fontPointSize() : 12);
    const QFontMetricsF m(font);
    // The picture is as high as the font's ascent and its lower edge is the base line. The minimum
    // of 2 keeps the image from being empty. The size returned is the one on the page; the bitmap
    // has twice as many pixels each way.
    size = QSizeF(std::max(2.0, m.horizontalAdvance(shown)), std::max(2.0, m.ascent()));
    QImage img(int(std::ceil(size.width() * 2)), int(std::ceil(size.height() * 2)), QImage::Format_RGB32);
    img.fill(QColor(230, 230, 230));
    QPainter p(&img);
    p.scale(2, 2);
    p.setFont(font);
    p.setPen(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black));
    p.drawText(QPointF(0, m.ascent()), shown);
    p.end();
    qd->addResource(QTextDocument::ImageResource, QUrl(name), img);
    return name;
}

// Adds the runs of a paragraph at the cursor, which must stand in the block that setParagraph()
// has prepared. Pictures and fields both become Qt images and are told apart later by kFieldId and
// by the image's name.
void insertRuns(QTextCursor& cur, const Doc& d, const Para& p)
{
    for (const Run& r : p.runs)
    {
        const QTextCharFormat f = charFormat(d, r.fmt);
        if (r.picture >= 0)
        {
            // The document's pictures by number; one the editor cannot show is left out.
            const Picture& pic = d.pictures[std::size_t(r.picture)];
            QImage img;
            if (!pic.data || !img.loadFromData(reinterpret_cast<const uchar*>(pic.data->data()), int(pic.data->size())))
            {
                // A metafile or bitmap: an empty frame of its size stands for it and the
                // picture is written back as it was read.
                img = QImage(std::max(4, int(pic.width / 25.4 * 96)), std::max(4, int(pic.height / 25.4 * 96)),
                             QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter p(&img);
                p.setPen(Qt::gray);
                p.drawRect(0, 0, img.width() - 1, img.height() - 1);
            }
            // The number in the name is the index into the model's pictures. Units::picture() and
            // Writer::picture() parse it back to find the original data, so the prefix has to be
            // the same in all three places.
            const QString name = QStringLiteral("rtfpict:%1").arg(r.picture);
            cur.document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
            QTextImageFormat imf;
            imf.setName(name);
            // Picture sizes are in millimetres: 25.4 mm make 96 pixels. Setting them explicitly
            // keeps the size apart from the pixel count of the bitmap.
            imf.setWidth(pic.width / 25.4 * 96);
            imf.setHeight(pic.height / 25.4 * 96);
            cur.insertImage(imf);
        }
        else if (r.field)
        {
            // The field is known by the place of its first span in the source; -1 stands for a
            // field without one.
            const long long id = r.spans.empty() ? -1 : (long long)r.spans.front().at;
            const QString shown = QString::fromStdString(r.text);
            QTextImageFormat imf;
            // Merging the text's format into the image format keeps font, size and colour on the
            // field, so lookOf() reads the same look from it as from the text around it.
            imf.merge(f);
            QSizeF size;
            imf.setName(fieldImage(cur.document(), f, id, shown, size));
            imf.setProperty(kFieldId, qlonglong(id));
            imf.setProperty(kFieldText, shown);
            imf.setWidth(size.width());
            imf.setHeight(size.height());
            cur.insertImage(imf);
        }
        else if (r.tab)
            cur.insertText("\t", f);
        else if (r.text == "\n")
            cur.insertText(QString(QChar::LineSeparator), f);
        else
            cur.insertText(QString::fromStdString(r.text), f);
    }
}

// Rows belong to one table when their left edge, gap and right cell edges agree. Cell borders are
// not compared, as they are set cell by cell.
bool sameColumns(const Row& a, const Row& b)
{
    if (a.left != b.left || a.gap != b.gap || a.cells.size() != b.cells.size())
        return false;
    for (std::size_t i = 0; i < a.cells.size(); ++i)
        if (a.cells[i].right != b.cells[i].right)
            return false;
    return true;
}

// Writes the sides twice: as a bit mask in kCellSides, which sidesOf() reads back, and as Qt
// borders, which draw them. Lines set on the Qt borders alone would not reach the RTF.
void setSides(QTextTableCell cell, int sides)
{
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    f.setProperty(kCellSides, sides);
    auto side = [&](int bit, auto setWidth, auto setStyle) {
        (f.*setWidth)(sides & bit ? 1 : 0);
        (f.*setStyle)(sides & bit ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    };
    side(ParFmt::Top, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle);
    side(ParFmt::Bottom, &QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderStyle);
    side(ParFmt::Left, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle);
    side(ParFmt::Right, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle);
    cell.setFormat(f);
}

int sidesOf(const QTextTableCell& cell)
{
    return cell.format().intProperty(kCellSides);
}

// The table's own border is 0 because the cells carry their lines themselves. The gap becomes the
// cell padding and is read back from there when the table is written.
QTextTableFormat tableFormat(int gap, int left)
{
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setCellPadding(px(gap));
    tf.setCellSpacing(0);
    tf.setLeftMargin(px(left));
    return tf;
}

// A paragraph's formats: the block's, and its mark's (what an empty paragraph is measured by
// and what is typed into it).
void setParagraph(QTextCursor& cur, const Doc& d, const Para& p, bool insert, bool pageBreak)
{
    QTextBlockFormat bf = blockFormat(p.fmt, d);
    // Qt has no page break of its own in the text, so a break before a paragraph becomes a policy
    // of its block. Units and Writer turn it back into a break.
    if (pageBreak)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    const QTextCharFormat mark = charFormat(d, p.endFmt);
    if (insert)
        cur.insertBlock(bf, mark);
    else
    {
        // merged: a cell's or frame's first block shares its format with the cell's or frame's
        cur.setBlockFormat(bf);
        cur.mergeBlockCharFormat(mark);
    }
    // Text inserted next without a format of its own takes the paragraph mark's look.
    cur.setCharFormat(mark);
}

// Fills one row of an existing table. The first paragraph of a cell takes the block the cell
// already has and the others are inserted after it; inserting the first too would leave an empty
// paragraph at the top of the cell.
void fillRow(QTextTable* t, int r, const Row& row, const Doc& d)
{
    for (std::size_t i = 0; i < row.cells.size(); ++i)
    {
        setSides(t->cellAt(r, int(i)), row.cells[i].sides);
        QTextCursor cc = t->cellAt(r, int(i)).firstCursorPosition();
        bool firstPara = true;
        for (const Para& p : row.cells[i].paras)
        {
            setParagraph(cc, d, p, !firstPara, false);
            firstPara = false;
            insertRuns(cc, d, p);
        }
    }
}

// Replaces the whole block format, so a spacer carries no margins, borders or style.
// setParagraph() likewise replaces the format when a real paragraph takes the block, and the mark
// goes with it.
void markSpacer(QTextCursor& cur)
{
    QTextBlockFormat spacer;
    spacer.setProperty(kSpacer, true);
    cur.setBlockFormat(spacer);
}

// The blocks of one story from the cursor on. The cursor stands in an empty block that the
// first paragraph takes; an empty block that only the editor needs (before a table at the
// start, between two tables, after the last one) is a spacer, not written while it stays
// empty. Returns with the cursor in the story's last block.
void fillBlocks(QTextCursor& cur, const Doc& d, const std::vector<Block>& blocks)
{
    // fresh says that the cursor's block is still unused and may be taken over. pageBreak is a
    // break read but not yet placed; it waits for the next paragraph or row.
    bool fresh = true, pageBreak = false;
    QTextTable* table = nullptr;   // the table the previous row went into
    const Row* lastRow = nullptr;
    for (const Block& b : blocks)
    {
        switch (b.kind)
        {
        case Block::Kind::PageBreak:
            pageBreak = true;
            break;
        case Block::Kind::Para:
            setParagraph(cur, d, b.para, !fresh, pageBreak);
            pageBreak = false;
            fresh = false;
            table = nullptr;
            lastRow = nullptr;
            insertRuns(cur, d, b.para);
            break;
        case Block::Kind::Row: {
            // Rows of the same columns make one table.
            if (table && lastRow && !pageBreak && sameColumns(*lastRow, b.row))
            {
                // The row joins the table above. A pending page break prevents this and starts a
                // new table, because Qt keeps the break on the table and not on a row.
                table->appendRows(1);
                fillRow(table, table->rows() - 1, b.row, d);
                lastRow = &b.row;
                break;
            }
            if (fresh)
                markSpacer(cur);
            QTextTableFormat tf = tableFormat(b.row.gap, b.row.left);
            if (pageBreak)
                tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            pageBreak = false;
            QList<QTextLength> widths;
            int left = b.row.left;
            for (const Cell& c : b.row.cells)
            {
                // Cells give right edges and Qt wants widths. With a left edge of 0, right edges
                // of 3000 and 5000 give widths of 3000 and 2000. A width is at least one twip,
                // even where an edge does not lie right of the one before.
                const int w = std::max(1, c.right - left);
                widths.append(QTextLength(QTextLength::FixedLength, px(w)));
                left += w;
            }
            tf.setColumnWidthConstraints(widths);
            table = cur.insertTable(1, int(b.row.cells.size()), tf);
            fillRow(table, 0, b.row, d);
            lastRow = &b.row;
            cur = table->lastCursorPosition();
            // From the last cell the next block is the one behind the table. It is marked as a
            // spacer and fresh is set, so a following paragraph takes it and a following table
            // leaves it as the gap between the two.
            cur.movePosition(QTextCursor::NextBlock);
            markSpacer(cur);
            fresh = true;
            break;
        }
        }
    }
    (void)fresh;
}

// Headers over the body, footers under it, in frames of their own.
const char* const kHeaders[] = {"headerf", "header", "headerl", "headerr"};
const char* const kFooters[] = {"footerf", "footer", "footerl", "footerr"};

QString storyCaption(const QString& name)
{
    static const std::map<QString, QString> captions = {
        {"headerf", QString::fromUtf8("Nagłówek pierwszej strony")},
        {"header", QString::fromUtf8("Nagłówek")},
        {"headerl", QString::fromUtf8("Nagłówek stron lewych")},
        {"headerr", QString::fromUtf8("Nagłówek stron prawych")},
        {"footerf", QString::fromUtf8("Stopka pierwszej strony")},
        {"footer", QString::fromUtf8("Stopka")},
        {"footerl", QString::fromUtf8("Stopka stron lewych")},
        {"footerr", QString::fromUtf8("Stopka stron prawych")}};
    auto it = captions.find(name);
    return it != captions.end() ? it->second : name;
}

// Inserts a framed header or footer and fills it like a body. The name must be a key of d.stories,
// as at() throws otherwise; fill() tests that first. The kStory property is how the reading,
// painting and cursor code recognise the frame.
QTextFrame* storyFrame(QTextCursor& cur, const Doc& d, const std::string& name)
{
    QTextFrameFormat ff;
    ff.setBorder(1);
    ff.setBorderBrush(QColor(160, 160, 160));
    ff.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    ff.setPadding(4);
    ff.setTopMargin(14);   // room for its caption
    ff.setBottomMargin(6);
    ff.setProperty(kStory, QString::fromStdString(name));
    QTextFrame* f = cur.insertFrame(ff);
    QTextCursor in = f->firstCursorPosition();
    fillBlocks(in, d, d.stories.at(name));
    return f;
}

// Builds the whole document in the order headers, body, footers. The document has to be empty,
// since the cursor starts in its one block.
void fill(QTextDocument& qd, const Doc& d)
{
    QTextCursor cur(&qd);
    bool anyHeader = false;
    for (const char* h : kHeaders)
        if (d.stories.count(h))
        {
            // A Qt document starts with a block that no frame can replace. Before the first header
            // frame it serves no purpose and becomes a spacer.
            if (!anyHeader)
                markSpacer(cur);
            anyHeader = true;
            QTextFrame* f = storyFrame(cur, d, h);
            cur = f->lastCursorPosition();
            cur.movePosition(QTextCursor::NextBlock);
            markSpacer(cur);
        }
    fillBlocks(cur, d, d.blocks);
    // With headers but no body blocks, the block behind the last header would remain a spacer.
    // Clearing its format leaves one ordinary paragraph to type into.
    if (anyHeader && d.blocks.empty())
        cur.setBlockFormat(QTextBlockFormat());   // the body's one empty paragraph
    for (const char* f : kFooters)
        if (d.stories.count(f))
        {
            // The cursor goes to the end before each footer, so the frames follow the body and one
            // another.
            cur.movePosition(QTextCursor::End);
            QTextFrame* fr = storyFrame(cur, d, f);
            cur = fr->lastCursorPosition();
            cur.movePosition(QTextCursor::NextBlock);
            markSpacer(cur);
        }
}

// The cells of a table's row as written: a combined cell is one cell as wide as its
// columns; a cell combined downwards is written in its first row only. `right` is the cell's
// right edge in twips, `sides` its sides with a line.
struct RowCell {
    QTextTableCell cell;
    int right = 0;
    int sides = 0;
};

std::vector<RowCell> rowCells(QTextTable* t, int r)
{
    const QTextTableFormat tf = t->format();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    // Column widths are pixels and come back as twips. A column without a fixed width gets an
    // equal share of 9638 twips: 4819 each in a table of two columns.
    auto width = [&](int c) {
        return twips(c < widths.size() && widths[c].type() == QTextLength::FixedLength ? widths[c].rawValue()
                                                                                      : 9638.0 / 15 / t->columns());
    };
    std::vector<RowCell> out;
    int right = twips(tf.leftMargin());
    for (int c = 0; c < t->columns();)
    {
        const QTextTableCell cell = t->cellAt(r, c);
        // cellAt() returns the same combined cell for each column it covers, so the columns left
        // of its end are taken in one step. With a left edge of 0, widths of 1000, 2000 and 3000
        // and the first two columns combined, the right edges are 3000 and 6000.
        const int span = std::max(1, cell.column() + cell.columnSpan() - c);
        for (int k = c; k < c + span; ++k)
            right += width(k);
        c += span;
        // A cell that began in a row above is not listed again. Its width has been added by now,
        // so the right edges of the cells after it stay correct.
        if (cell.row() != r)
            continue;
        // Cells without the property, such as those of a table pasted in, take their lines from
        // the table's own border setting.
        out.push_back({cell, right, cell.format().hasProperty(kCellSides) ? sidesOf(cell) : tf.border() > 0 ? 15 : 0});
    }
    return out;
}

// ---------------------------------------------------------------- what the editor shows, as units

class Units {
public:
    Units(const QTextDocument& qd, const Doc& page) : qd_(qd), page_(page) {}

    // Reads the widget's document as sequences of units: the body first under an empty name, then
    // the headers and footers sorted by name, so their order does not depend on where the frames
    // stand. write() compares the result with the units of the RTF it produced.
    rtfsplice::Stories run()
    {
        rtfsplice::Stories out;
        out.emplace_back("", std::vector<Unit>());
        body_ = &out.back().second;
        std::vector<std::pair<std::string, QTextFrame*>> stories;
        for (QTextFrame* f : qd_.rootFrame()->childFrames())
            if (f->frameFormat().hasProperty(kStory))
                stories.emplace_back(f->frameFormat().stringProperty(kStory).toStdString(), f);
        // The body is read before further stories are appended, because growing the vector may
        // move its elements and leave body_ pointing nowhere.
        frame(qd_.rootFrame(), *body_);
        std::sort(stories.begin(), stories.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [name, f] : stories)
        {
            out.emplace_back(name, std::vector<Unit>());
            frame(f, out.back().second);
        }
        return out;
    }

private:
    // Walks blocks and child frames in document order. Other frames are flattened into the story
    // around them, while header and footer frames are passed over here, as run() reads each of
    // them by itself.
    void frame(QTextFrame* fr, std::vector<Unit>& out)
    {
        for (auto it = fr->begin(); !it.atEnd(); ++it)
        {
            if (QTextFrame* child = it.currentFrame())
            {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    this->table(table, out);
                else if (!child->frameFormat().hasProperty(kStory))
                    frame(child, out);
            }
            else if (it.currentBlock().isValid())
            {
                const QTextBlock b = it.currentBlock();
                // A block's length includes its end, so 1 means empty. A spacer that has been
                // typed into counts as a paragraph.
                if (b.blockFormat().boolProperty(kSpacer) && b.length() <= 1)
                    continue;
                if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                    out.push_back(mark(Unit::Kind::PageBreak));
                block(b, out, Unit::Kind::ParEnd, false);
            }
        }
    }

    static Unit mark(Unit::Kind k)
    {
        Unit u;
        u.kind = k;
        return u;
    }

    // Turns one block into units: one for each character, field or picture, then an end mark with
    // the paragraph's look. end says what the mark closes, a paragraph or a cell.
    void block(const QTextBlock& b, std::vector<Unit>& out, Unit::Kind end, bool inTable)
    {
        const std::size_t first = out.size();
        for (auto it = b.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            Unit u;
            u.cell = inTable;
            u.look = lookOf(cf, qd_);
            const QString s = frag.text();
            for (int i = 0; i < s.size(); ++i)
            {
                char32_t c = s[i].unicode();
                // Characters outside the basic plane come as two UTF-16 units and are joined into
                // one, so that one unit is one character.
                if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
                    c = QChar::surrogateToUcs4(s[i], s[i + 1]), ++i;
                // An image stands in the text as this one character, and the fragment's format
                // tells what it is. A field is recognised by kFieldId before the general image
                // case, since a field is an image as well.
                if (c == QChar::ObjectReplacementCharacter)
                {
                    if (cf.isImageFormat() && cf.hasProperty(kFieldId))
                    {
                        u.kind = Unit::Kind::Field;
                        u.id = cf.property(kFieldId).toLongLong();
                        out.push_back(u);
                    }
                    else if (cf.isImageFormat())
                        picture(cf.toImageFormat(), u, out);
                    continue;
                }
                if (c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1)
                    continue;
                u.kind = Unit::Kind::Char;
                u.ch = c == QChar::LineSeparator ? U'\n' : c;
                out.push_back(u);
            }
        }
        Unit m = mark(end);
        m.cell = inTable;
        m.par = lookOf(b.blockFormat(), inTable);
        m.look = lookOf(b.charFormat(), qd_);
        // Tells a block that added no units of its own from one with content; first was noted
        // before the fragments were read.
        m.empty = out.size() == first;
        out.push_back(std::move(m));
    }

    // A picture from the loaded document becomes a reference by number, so its original data can
    // be kept. Another one is encoded as PNG with its shown size in twips; a picture that can be
    // found neither in the document nor as a file adds no unit.
    void picture(const QTextImageFormat& f, Unit u, std::vector<Unit>& out)
    {
        u.kind = Unit::Kind::Picture;
        if (f.name().startsWith(QLatin1String("rtfpict:")))
        {
            const int n = f.name().mid(8).toInt();
            if (n >= 0 && std::size_t(n) < page_.pictures.size() && page_.pictures[std::size_t(n)].source)
            {
                u.id = n;
                out.push_back(std::move(u));
                return;
            }
        }
        // The document's own resources come first, then the name is tried as a file path, which
        // InsertPicture() uses as the name.
        QImage img = qd_.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        if (img.isNull())
            img.load(f.name());
        if (img.isNull())
            return;
        auto p = std::make_shared<rtfsplice::NewPicture>();
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        p->png = png.toStdString();
        p->pixelsWide = img.width();
        p->pixelsHigh = img.height();
        p->width = twips(f.width() > 0 ? f.width() : img.width());
        p->height = twips(f.height() > 0 ? f.height() : img.height());
        u.id = -1;
        u.picture = std::move(p);
        out.push_back(std::move(u));
    }

    void table(QTextTable* t, std::vector<Unit>& out)
    {
        const QTextTableFormat tf = t->format();
        if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out.push_back(mark(Unit::Kind::PageBreak));
        for (int r = 0; r < t->rows(); ++r)
        {
            // The row's unit gathers the cell edges while the cells are read but goes out after
            // their content, since it closes the row.
            Unit row = mark(Unit::Kind::RowEnd);
            row.cell = true;
            row.row.left = twips(tf.leftMargin());
            row.row.gap = twips(tf.cellPadding());
            for (const RowCell& rc : rowCells(t, r))
            {
                const QTextTableCell& cell = rc.cell;
                row.row.cells.push_back({rc.right, rc.sides});
                std::vector<QTextBlock> blocks;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        blocks.push_back(it.currentBlock());
                // The blocks are collected first because the last one of a cell ends with CellEnd
                // and the ones before it with ParEnd.
                for (std::size_t i = 0; i < blocks.size(); ++i)
                    block(blocks[i], out, i + 1 == blocks.size() ? Unit::Kind::CellEnd : Unit::Kind::ParEnd, true);
            }
            out.push_back(std::move(row));
        }
    }

    const QTextDocument& qd_;
    const Doc& page_;
    std::vector<Unit>* body_ = nullptr;
};

// ---------------------------------------------------------------- writing RTF anew

// When the document written in place would not read back as the editor shows it, the
// editor's content is written anew and takes from the document read what it does not show.

// A picture written back as the loaded document held it (see graftSource).
const char* const kPictMarker = "velmorapict";

// Writes the widget's content as a complete RTF text. Fonts and colours are looked up by the body
// as it is written and added to the tables when new. Headers and footers are left out and original
// pictures become markers; graftSource() puts both in from the loaded document.
class Writer {
public:
    // The fonts and colours of the loaded document keep their numbers.
    Writer(const QTextDocument& qd, const Doc& page) : qd_(qd), page_(page)
    {
        for (const auto& [n, name] : page.fonts)
            fonts_.emplace(n, name);
        // Entry 0 of the colour table is the automatic colour and is skipped. colors_[0] is
        // therefore entry 1, which is why colorIndex() adds one.
        for (std::size_t i = 1; i < page.colors.size(); ++i)
        {
            const ui::Color c = page.colors[i];
            colors_.push_back(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
    }

    std::string run()
    {
        // The body is written before the header text is put together, because writing it may add
        // fonts and colours that the tables must list.
        std::string body;
        walkFrame(qd_.rootFrame(), body);
        std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff" + std::to_string(page_.deff) + "{\\fonttbl";
        for (const auto& [n, name] : fonts_)
            out += "{\\f" + std::to_string(n) + "\\fnil\\fcharset238 " + text(name) + ";}";
        out += "}{\\colortbl;";
        for (const QColor& c : colors_)
            out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
                   std::to_string(c.blue()) + ";";
        out += "}\r\n\\paperw" + std::to_string(page_.paperw) + "\\paperh" + std::to_string(page_.paperh) +
               "\\margl" + std::to_string(page_.margl) + "\\margr" + std::to_string(page_.margr) + "\\margt" +
               std::to_string(page_.margt) + "\\margb" + std::to_string(page_.margb) + "\\deftab" +
               std::to_string(page_.deftab) + (page_.landscape ? "\\landscape" : "") +
               (page_.titlepg ? "\\titlepg" : "") + (page_.facingp ? "\\facingp" : "") + "\\headery" +
               std::to_string(page_.headery) + "\\footery" + std::to_string(page_.footery) + "\r\n";
        return out + body + "}";
    }

private:
    // Follows the same rules as Units::frame(): empty spacers are skipped and header and footer
    // frames are passed over. The two have to agree on what belongs to the body.
    void walkFrame(QTextFrame* frame, std::string& out)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it)
        {
            if (QTextFrame* child = it.currentFrame())
            {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    writeTable(table, out);
                else if (!child->frameFormat().hasProperty(kStory))
                    walkFrame(child, out);
            }
            else if (it.currentBlock().isValid())
            {
                const QTextBlock b = it.currentBlock();
                if (b.blockFormat().boolProperty(kSpacer) && b.length() <= 1)
                    continue;
                writeBlock(it.currentBlock(), out, false);
                out += "\\par\r\n";
            }
        }
    }

    // RTF states the cells of a row, with their borders and right edges, before their content.
    // rowCells() gives both in one pass, so the cells are kept in a list and written after the
    // definitions.
    void writeTable(QTextTable* t, std::string& out)
    {
        const QTextTableFormat tf = t->format();
        if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\page\r\n";
        for (int r = 0; r < t->rows(); ++r)
        {
            const int left = twips(tf.leftMargin());
            out += "\\trowd\\trgaph" + std::to_string(twips(tf.cellPadding()));
            if (left)
                out += "\\trleft" + std::to_string(left);
            std::vector<QTextTableCell> cells;
            for (const RowCell& rc : rowCells(t, r))
            {
                const int sides = rc.sides;
                for (auto [side, word] : {std::pair{ParFmt::Top, "\\clbrdrt"}, std::pair{ParFmt::Left, "\\clbrdrl"},
                                          std::pair{ParFmt::Bottom, "\\clbrdrb"}, std::pair{ParFmt::Right, "\\clbrdrr"}})
                    if (sides & side)
                        out += std::string(word) + "\\brdrs\\brdrw10";
                out += "\\cellx" + std::to_string(rc.right);
                cells.push_back(rc.cell);
            }
            out += "\r\n";
            for (const QTextTableCell& cell : cells)
            {
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                {
                    if (!it.currentBlock().isValid())
                        continue;
                    // A paragraph break goes between the paragraphs of a cell, while the last one
                    // is closed by \cell. A \par after the last would add an empty paragraph.
                    if (!first)
                        out += "\\par ";
                    first = false;
                    writeBlock(it.currentBlock(), out, true);
                }
                out += "\\cell ";
            }
            out += "\\row\r\n";
        }
    }

    // Writes the paragraph's settings and then its text, without the closing word, which the
    // caller adds: \par in the body, \cell in a table. \pard first clears what the paragraph
    // before has set, so a value left out means its default.
    void writeBlock(const QTextBlock& block, std::string& out, bool inTable)
    {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\page\r\n";
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        const Qt::Alignment a = bf.alignment();
        out += a & Qt::AlignHCenter ? "\\qc" : a & Qt::AlignRight ? "\\qr" : a & Qt::AlignJustify ? "\\qj" : "\\ql";
        auto tw = [&](const char* w, double v) {
            // Distances close to zero are left out, since zero is what \pard has just set.
            if (std::abs(v) > 0.01)
                out += std::string("\\") + w + std::to_string(twips(v));
        };
        tw("li", bf.leftMargin());
        tw("ri", bf.rightMargin());
        tw("fi", bf.textIndent());
        tw("sb", bf.topMargin());
        tw("sa", bf.bottomMargin());
        const int sides = bf.intProperty(kBorders);
        for (auto [side, word] : {std::pair{ParFmt::Top, "\\brdrt"}, std::pair{ParFmt::Bottom, "\\brdrb"},
                                  std::pair{ParFmt::Left, "\\brdrl"}, std::pair{ParFmt::Right, "\\brdrr"}})
            if (sides & side)
                out += std::string(word) + "\\brdrs\\brdrw10\\brsp40";
        if (bf.hasProperty(QTextFormat::BackgroundBrush))
            out += "\\cbpat" + std::to_string(colorIndex(bf.background().color()));
        for (const QTextOption::Tab& t : bf.tabPositions())
        {
            if (t.type == QTextOption::RightTab)
                out += "\\tqr";
            else if (t.type == QTextOption::CenterTab)
                out += "\\tqc";
            out += "\\tx" + std::to_string(twips(t.position));
        }
        // The blank ends the last control word; without it the text that follows could be read as
        // part of the word or its number.
        out += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat())
            {
                picture(cf.toImageFormat(), out);
                continue;
            }
            // Each fragment is a group of its own, so its character formatting ends with the brace
            // and does not have to be switched off for the next.
            out += '{';
            out += charWords(cf);
            out += ' ';
            const QString s = frag.text();
            for (QChar ch : s)
            {
                if (ch == QChar::LineSeparator)
                    out += "\\line ";
                else if (ch == '\t')
                    out += "\\tab ";
                else if (ch == QChar::ObjectReplacementCharacter || ch == QChar::ParagraphSeparator)
                    continue;
                else
                    out += text(QString(ch).toStdString());
            }
            out += "}";
        }
    }

    std::string charWords(const QTextCharFormat& cf)
    {
        std::string w;
        const QStringList fam = cf.fontFamilies().toStringList();
        const std::string family = fam.isEmpty() ? qd_.defaultFont().family().toStdString() : fam.front().toStdString();
        auto f = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& e) { return e.second == family; });
        // A family not in the table gets the highest number plus one, or 0 in an empty table.
        // Loaded fonts keep their numbers, which mergeFonts() relies on to match entries.
        if (f == fonts_.end())
            f = fonts_.emplace(fonts_.empty() ? 0 : fonts_.rbegin()->first + 1, family).first;
        w += "\\f" + std::to_string(f->first);
        const double pt = cf.fontPointSize() > 0 ? cf.fontPointSize() : 12;
        w += "\\fs" + std::to_string(int(std::lround(pt * 2)));
        if (cf.fontWeight() >= QFont::Bold)
            w += "\\b";
        if (cf.fontItalic())
            w += "\\i";
        if (cf.fontUnderline())
            w += "\\ul";
        if (cf.hasProperty(QTextFormat::ForegroundBrush))
        {
            const QColor c = cf.foreground().color();
            // Black is not written, as text without \cf is in the automatic colour.
            if (c != Qt::black)
                w += "\\cf" + std::to_string(colorIndex(c));
        }
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            w += "\\chcbpat" + std::to_string(colorIndex(cf.background().color()));
        return w;
    }

    // The colour's entry in the colour table (from 1), added when new.
    int colorIndex(const QColor& c)
    {
        auto it = std::find(colors_.begin(), colors_.end(), c);
        if (it == colors_.end())
            it = colors_.insert(colors_.end(), c);
        return int(it - colors_.begin() + 1);
    }

    void picture(const QTextImageFormat& f, std::string& out)
    {
        if (f.hasProperty(kFieldId))
            return;
        if (f.name().startsWith(QLatin1String("rtfpict:")))
        {
            const int n = f.name().mid(8).toInt();
            if (n >= 0 && std::size_t(n) < page_.pictures.size() && page_.pictures[std::size_t(n)].source)
            {
                // The marker group holds the picture's number and is swapped by putPictures() for
                // the node the picture was read from. The range and the presence of a source are
                // tested here, so the swap can index without a test.
                out += std::string("{\\*\\") + kPictMarker + std::to_string(n) + "}";
                return;
            }
        }
        const QVariant res = qd_.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage img = res.value<QImage>();
        if (img.isNull())
            img.load(f.name());
        if (img.isNull())
            return;
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        // The format's size wins over the bitmap's, so a picture that was resized keeps its size
        // on the page. \picw and \pich give pixels, the goal words give twips.
        const double w = f.width() > 0 ? f.width() : img.width(), h = f.height() > 0 ? f.height() : img.height();
        out += "{\\pict\\pngblip\\picw" + std::to_string(img.width()) + "\\pich" + std::to_string(img.height()) +
               "\\picwgoal" + std::to_string(twips(w)) + "\\pichgoal" + std::to_string(twips(h)) + "\r\n";
        out += png.toHex().toStdString() + "}";
    }

    // ASCII as it stands (RTF's specials escaped), Windows-1250 letters as \'hh, any other
    // character as \uN with '?' for readers that do not know it.
    static std::string text(const std::string& utf8)
    {
        static const char* hex = "0123456789abcdef";
        std::string o;
        for (QChar ch : QString::fromStdString(utf8))
        {
            const std::string one = QString(ch).toStdString();
            if (ch.unicode() < 0x80)
            {
                if (ch == '\\' || ch == '{' || ch == '}')
                    o += '\\';
                o += one;
            }
            else if (core::fitsCp1250(one))
            {
                const unsigned char b = static_cast<unsigned char>(core::toCp1250(one)[0]);
                o += "\\'";
                o += hex[b >> 4];
                o += hex[b & 15];
            }
            else
                o += "\\u" + std::to_string(int(short(ch.unicode()))) + "?";
        }
        return o;
    }

    const QTextDocument& qd_;
    const Doc& page_;
    std::map<int, std::string> fonts_;
    std::vector<QColor> colors_;
};

// ---------------------------------------------------------------- what the editor does not show

bool startsWith(const RtfNode& g, std::string_view word)
{
    // True when the group opens with the word, either directly or after the \* that marks
    // destinations a reader may skip.
    if (g.kind != RtfNode::Kind::Group || g.children.empty())
        return false;
    const RtfNode& f = g.children.front();
    if (f.isWord(word))
        return true;
    return f.kind == RtfNode::Kind::Symbol && f.word == "*" && g.children.size() > 1 && g.children[1].isWord(word);
}

// Looks among the direct children only and returns the first match, or null. Being a template it
// serves both the tree that is changed and the one that is only read.
template <class Node>
Node* topGroup(Node& root, std::string_view word)
{
    for (Node& c : root.children)
        if (startsWith(c, word))
            return &c;
    return nullptr;
}

bool isStoryGroup(const RtfNode& g)
{
    static const char* const names[] = {"header", "headerl", "headerr", "headerf",
                                        "footer", "footerl", "footerr", "footerf"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return startsWith(g, n); });
}

// The headers and footers as the model reads them: the last of each kind.
void collectStories(const RtfNode& g, std::map<std::string, const RtfNode*>& out)
{
    // Goes down into plain groups, but not into other destinations, pictures or fields. The map
    // holds pointers into the tree, so the tree must outlive it and must not change meanwhile.
    for (const RtfNode& c : g.children)
    {
        if (c.kind != RtfNode::Kind::Group)
            continue;
        if (isStoryGroup(c))
            out[c.children.front().word] = &c;
        else if (!c.isDestination() && !startsWith(c, "pict") && !startsWith(c, "field"))
            collectStories(c, out);
    }
}

// The entries of a table group (font or colour table), each ended by its ";" (colours) or
// its own group (fonts).
int fontNumber(const RtfNode& entry)
{
    // The number from the entry's \f word, or -1 when it has none.
    for (const RtfNode& c : entry.children)
        if (c.isWord("f") && c.hasParam)
            return c.param;
    return -1;
}

// Starts from the loaded font table, which holds more per font than Writer writes, and appends the
// written entries whose number it lacks. Matching by number works because Writer keeps the loaded
// numbers and gives new fonts higher ones.
void mergeFonts(RtfNode& written, const RtfNode& source)
{
    RtfNode merged = source;
    const bool flat = std::none_of(source.children.begin(), source.children.end(),
                                   [](const RtfNode& c) { return c.kind == RtfNode::Kind::Group; });
    if (flat && source.children.size() > 1)
    {
        // {\fonttbl\f0\fswiss Arial;}: the one entry as a group, so more can follow
        RtfNode entry = RtfNode::group();
        entry.children.assign(source.children.begin() + 1, source.children.end());
        // Keeps the leading \fonttbl word and puts the new entry group behind it.
        merged.children.resize(1);
        merged.children.push_back(std::move(entry));
    }
    std::set<int> known;
    for (const RtfNode& c : merged.children)
        if (c.kind == RtfNode::Kind::Group)
            known.insert(fontNumber(c));
    for (const RtfNode& c : written.children)
        if (c.kind == RtfNode::Kind::Group && !known.count(fontNumber(c)))
            merged.children.push_back(c);
    written = std::move(merged);
}

// Colours past the loaded document's are appended to its table as it was.
void mergeColors(RtfNode& written, const RtfNode& source, std::size_t sourceCount)
{
    // With no colours in the loaded document the written table stays as it is.
    if (sourceCount == 0)
        return;
    RtfNode merged = source;
    std::size_t entry = 0;
    // Starts behind the \colortbl word. Semicolons end the entries, so entry counts those already
    // passed: with three loaded colours, what follows the third ";" is new and gets copied. The
    // test comes before the count, which keeps that third ";" itself out.
    for (std::size_t i = 1; i < written.children.size(); ++i)
    {
        const RtfNode& c = written.children[i];
        if (entry >= sourceCount)
            merged.children.push_back(c);
        if (c.kind == RtfNode::Kind::Text)
            entry += std::size_t(std::count(c.text.begin(), c.text.end(), ';'));
    }
    written = std::move(merged);
}

// Replaces each marker group that Writer left by a copy of the picture's original node. A replaced
// group is not searched further; the other groups are, since pictures stand inside tables and text
// groups too.
void putPictures(RtfNode& g, const Doc& model)
{
    for (RtfNode& c : g.children)
    {
        if (c.kind != RtfNode::Kind::Group)
            continue;
        if (c.children.size() == 2 && c.children[1].isWord(kPictMarker))
        {
            const std::size_t n = std::size_t(c.children[1].param);
            c = *model.pictures[n].source;
        }
        else
            putPictures(c, model);
    }
}

// Where the document's header ends and its text begins.
bool startsBody(const RtfNode& n)
{
    // True for plain text, for ordinary groups and for the words a body begins with. Other words,
    // such as page sizes, and destination groups still belong to the header.
    switch (n.kind)
    {
    case RtfNode::Kind::Text:
        return true;
    case RtfNode::Kind::Group:
        return !n.isDestination() && !isStoryGroup(n);
    case RtfNode::Kind::Word:
        return n.isWord("pard") || n.isWord("plain") || n.isWord("par") || n.isWord("trowd") || n.isWord("page") ||
               n.isWord("sect") || n.isWord("intbl");
    default:
        return false;
    }
}

// The written document takes from the loaded one what the editor does not show: the font
// and colour tables' entries as they were, the style sheet, lists and other header groups,
// the headers and footers, and pictures as they were read.
void graftSource(RtfNode& out, const RtfNode& src, const Doc& model)
{
    if (const RtfNode* f = topGroup(src, "fonttbl"))
        if (RtfNode* w = topGroup(out, "fonttbl"))
            mergeFonts(*w, *f);
    if (const RtfNode* c = topGroup(src, "colortbl"))
        if (RtfNode* w = topGroup(out, "colortbl"))
            mergeColors(*w, *c, model.colors.size());
    putPictures(out, model);

    auto& kids = out.children;
    auto afterTables = std::find_if(kids.begin(), kids.end(), [](const RtfNode& c) { return startsWith(c, "colortbl"); });
    // Header groups are inserted right behind the colour table, or at the front when there is
    // none. at moves on with each insertion, which keeps them in the order they had in the source.
    std::size_t at = afterTables == kids.end() ? 0 : std::size_t(afterTables - kids.begin()) + 1;
    for (const RtfNode& c : src.children)
    {
        // Destinations further on belong to the text and are not header groups.
        if (startsBody(c))
            break;
        if (c.isDestination() && !startsWith(c, "fonttbl") && !startsWith(c, "colortbl") && !startsWith(c, "generator"))
            kids.insert(kids.begin() + std::ptrdiff_t(at++), c);
    }

    std::map<std::string, const RtfNode*> stories;
    collectStories(src, stories);
    // The headers and footers go in front of the first paragraph, page break or table row, behind
    // the page settings that Writer puts before the body.
    auto body = std::find_if(kids.begin() + std::ptrdiff_t(at), kids.end(), [](const RtfNode& c) {
        return c.isWord("pard") || c.isWord("page") || c.isWord("trowd");
    });
    std::size_t bodyAt = std::size_t(body - kids.begin());
    for (const auto& [name, g] : stories)
        kids.insert(kids.begin() + std::ptrdiff_t(bodyAt++), *g);
}


// A block whose text is all protected: it takes no changes.
bool protectedBlock(const QTextBlock& b)
{
    // An empty paragraph is not protected, whatever its mark says, so it can be typed into.
    if (b.length() <= 1)
        return false;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid() && !it.fragment().charFormat().boolProperty(kProtect))
            return false;
    return true;
}

// True when a change of the text from `from` to `to` touches a protected paragraph.
bool touchesProtected(const QTextDocument& qd, int from, int to)
{
    // A paragraph starting exactly at to counts as touched. The lower bound is needed because
    // Backspace at the start of the document asks from position -1.
    from = std::max(0, from);
    for (QTextBlock b = qd.findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        if (protectedBlock(b))
            return true;
    return false;
}

// The editor's text: protected paragraphs refuse what would change their text, and each
// header and footer carries its caption.
class EditorWidget : public QTextEdit {
public:
    bool locked(int from, int to) const { return touchesProtected(*document(), from, to); }
    bool cursorLocked() const
    {
        const QTextCursor c = textCursor();
        return locked(c.selectionStart(), c.selectionEnd());
    }

protected:
    // Swallows keys that would change protected text and passes the rest on, so moving, selecting
    // and copying still work there.
    void keyPressEvent(QKeyEvent* e) override
    {
        const QTextCursor c = textCursor();
        int from = c.selectionStart(), to = c.selectionEnd();
        // A printable character counts as typing unless Ctrl or Alt is held, which makes it a
        // shortcut.
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool changes = typed || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
                             e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab ||
                             e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste);
        // Without a selection Backspace takes the character before the cursor and Delete the one
        // behind it. With a paragraph starting at 10, Backspace there tests from 9, so a protected
        // paragraph above is not joined to this one.
        if (!c.hasSelection() && e->key() == Qt::Key_Backspace)
            --from;
        if (!c.hasSelection() && e->key() == Qt::Key_Delete)
            ++to;
        if (changes && locked(from, to))
        {
            // The event is accepted so that it ends here and is not offered to a parent widget.
            e->accept();
            return;
        }
        QTextEdit::keyPressEvent(e);
    }

    // Qt sends pasted content through here, so the check covers content that arrives without a
    // typed character.
    void insertFromMimeData(const QMimeData* m) override
    {
        if (!cursorLocked())
            QTextEdit::insertFromMimeData(m);
    }

    // The captions are painted over the finished text and are not part of the document, so they
    // are neither edited nor written. Frame positions are in document coordinates and have to be
    // shifted by the scroll position.
    void paintEvent(QPaintEvent* e) override
    {
        QTextEdit::paintEvent(e);
        QPainter p(viewport());
        QFont f = font();
        f.setPointSizeF(7.5);
        p.setFont(f);
        p.setPen(QColor(110, 110, 110));
        const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        for (QTextFrame* fr : document()->rootFrame()->childFrames())
            if (fr->frameFormat().hasProperty(kStory))
            {
                const QRectF r = document()->documentLayout()->frameBoundingRect(fr).translated(-scroll);
                p.drawText(QPointF(r.left() + 2, r.top() + 11), storyCaption(fr->frameFormat().stringProperty(kStory)));
            }
    }
};

// Character formatting for the selection or what is typed next; in an empty paragraph the
// paragraph's mark takes it too, since it sizes the line.
void mergeChar(QTextEdit& edit, const QTextCharFormat& f)
{
    // The cursor is taken before the merge. An empty paragraph has no characters to take the
    // format, so its mark gets it; otherwise the new size would not show until something is typed.
    QTextCursor cur = edit.textCursor();
    edit.mergeCurrentCharFormat(f);
    if (!cur.hasSelection() && cur.block().length() <= 1)
        cur.mergeBlockCharFormat(f);
}

}  // namespace

// Everything the editor knows about its document. source and page are as loaded and serve as the
// base for writing; user changes live in edit's document and in pageNow and are not carried back
// into them until the next load.
struct RichEditor::Impl {
    EditorWidget* edit = nullptr;
    RtfDocument source;   // as read, with its bytes
    Doc page;             // what it says
    rtfsplice::PageLook pageNow;
    bool loading = false;
    // Decides between returning the loaded bytes and writing. It is separate from the widget's
    // modified flag, which callers can reset through SetModified() after saving.
    bool changedSinceLoad = false;
    QImage zoomSurface;
    int columnTwips = 9638;   // the text column's width

    // The editor's content written: the document read changed in place where it reads back
    // as the editor shows it, else written anew.
    std::string write() const
    {
        const rtfsplice::Stories shown = Units(*edit->document(), page).run();
        try
        {
            // The first way changes the read document in place and so keeps what the editor does
            // not know. The outcome is parsed again and must give the same units and page settings
            // as shown, or it is discarded.
            std::string out = rtfsplice::splice(source.source(), page, shown, pageNow);
            const Doc back = rtfmodel::Collect(RtfDocument::parse(out, "dokument"));
            if (rtfsplice::sameContent(shown, rtfsplice::unitsOf(back)) && rtfsplice::pageOf(back) == pageNow)
                return out;
        }
        catch (const ERtfError&)
        {
        }
        // Writer takes the page settings from the model, so it gets a copy with the current ones;
        // the model itself has to stay as loaded. graftSource() then adds the source's header
        // groups, stories and pictures.
        Doc now = page;
        now.paperw = pageNow.paperw;
        now.paperh = pageNow.paperh;
        now.margl = pageNow.margl;
        now.margr = pageNow.margr;
        now.margt = pageNow.margt;
        now.margb = pageNow.margb;
        now.landscape = pageNow.landscape;
        RtfDocument out = RtfDocument::parse(Writer(*edit->document(), now).run(), "dokument");
        graftSource(out.root(), source.root(), page);
        return out.write();
    }

    // True when neither the selection nor the cursor's paragraph touches protected text. The
    // editing commands ask this because they bypass keyPressEvent().
    bool editable() const { return !edit->cursorLocked(); }
};

RichEditor::RichEditor(ui::Component* owner, ui::Control* parent) : ui::Control(owner), d_(std::make_unique<Impl>())
{
    d_->edit = new EditorWidget;
    d_->edit->setAcceptRichText(true);
    d_->edit->setFocusPolicy(Qt::StrongFocus);
    d_->edit->setTabChangesFocus(false);
    d_->edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    ui::detail::ControlAccess::setWidget(*this, d_->edit);
    // The widget is the context object, so the connections end with it. Changes made while loading
    // are not reported, as they are not the user's.
    QObject::connect(d_->edit->document(), &QTextDocument::contentsChanged, d_->edit, [this] {
        if (d_->loading)
            return;
        d_->changedSinceLoad = true;
        if (OnChange)
            OnChange(this);
    });
    QObject::connect(d_->edit, &QTextEdit::cursorPositionChanged, d_->edit, [this] {
        if (!d_->loading && OnSelectionChange)
            OnSelectionChange(this);
    });
    QObject::connect(d_->edit, &QTextEdit::currentCharFormatChanged, d_->edit, [this](const QTextCharFormat&) {
        if (!d_->loading && OnSelectionChange)
            OnSelectionChange(this);
    });
    SetParent(parent);
    // Loads a blank document at once, so source, page and pageNow are filled before a caller can
    // use the editor.
    Clear();
}

RichEditor::~RichEditor() = default;

// Has to run before a form that contains a "RichEditor" is loaded, since the loader creates
// controls by this name.
void RichEditor::RegisterKind()
{
    ui::FormKind kind;
    kind.create = [](ui::Component* owner, ui::Control* parent) -> ui::Component* {
        return new RichEditor(owner, parent);
    };
    ui::RegisterFormKind("RichEditor", std::move(kind));
}

void RichEditor::Clear() { LoadRtf(RtfDocument::blank()); }

// Replaces the document. The order counts: the model is collected from the stored source, the
// default font is set before the filling, and the flags are cleared last, because the filling
// itself changes the document. Listeners hear of it once, at the end.
void RichEditor::LoadRtf(const RtfDocument& doc)
{
    d_->loading = true;
    // A document made in code is read again from its bytes, so that it too is changed in place.
    d_->source = doc.source().empty() ? RtfDocument::parse(doc.write(), "dokument", true) : doc;
    d_->page = rtfmodel::Collect(d_->source);
    d_->pageNow = rtfsplice::pageOf(d_->page);
    QTextDocument* qd = d_->edit->document();
    qd->clear();
    // Filling is not recorded, so Undo cannot take the user back to a half-filled document or to
    // the one before.
    qd->setUndoRedoEnabled(false);
    // Text typed where no font is set (a new table's cells) shows and is written in the
    // document's default font at 12 pt, as it prints.
    QFont base(QString::fromStdString(rtfsplice::fontName(d_->page, d_->page.deff)));
    base.setPointSize(12);
    qd->setDefaultFont(base);
    fill(*qd, d_->page);
    qd->setUndoRedoEnabled(true);
    // The text column as wide as the page's.
    d_->columnTwips = std::max(1440, d_->page.paperw - d_->page.margl - d_->page.margr);
    d_->edit->setLineWrapColumnOrWidth(int(px(d_->columnTwips) * zoom_ / 100.0));
    // The cursor at the body's first paragraph.
    QTextCursor start(qd);
    // Looks for the first block that is neither a spacer nor inside a header or footer. A block in
    // a story's table lies in the table's frame, so the parent frames are climbed as well. Without
    // a match the cursor stays at the start.
    for (QTextBlock b = qd->begin(); b.isValid(); b = b.next())
    {
        const QTextFrame* f = QTextCursor(b).currentFrame();
        bool inStory = false;
        for (; f; f = f->parentFrame())
            inStory = inStory || f->frameFormat().hasProperty(kStory);
        if (!inStory && !b.blockFormat().boolProperty(kSpacer))
        {
            start = QTextCursor(b);
            break;
        }
    }
    d_->edit->setTextCursor(start);
    qd->setModified(false);
    d_->changedSinceLoad = false;
    d_->loading = false;
    if (OnSelectionChange)
        OnSelectionChange(this);
}

// An unchanged document comes back byte for byte, without going through the widget's view of it.
std::string RichEditor::Rtf() const { return d_->changedSinceLoad ? d_->write() : d_->source.source(); }

RtfDocument RichEditor::Document() const
{
    if (!d_->changedSinceLoad)
        return d_->source;
    return RtfDocument::parse(d_->write(), "dokument");
}

std::string RichEditor::PlainText() const { return d_->edit->toPlainText().toStdString(); }

// Renders from the RTF and not from the widget, so the pages show what would be saved.
PageList RichEditor::Render(const std::string& title) const { return RenderRtf(Document(), title); }

bool RichEditor::Modified() const { return d_->edit->document()->isModified(); }
void RichEditor::SetModified(bool on) { d_->edit->document()->setModified(on); }

void RichEditor::SetZoom(int percent)
{
    // Percentages outside 10 to 500 are moved to the nearer limit.
    zoom_ = std::clamp(percent, 10, 500);
    // The layout measures on a surface of the zoomed resolution: text, pictures, tables and
    // the column all grow and shrink together; the document itself does not change.
    QImage& surface = d_->zoomSurface;
    // The surface is a member because the layout keeps the pointer and goes on measuring with it.
    // One pixel is enough, as only its resolution is used: 96 dots per inch are 3780 per metre at
    // 100 and 7559 at 200 percent.
    surface = QImage(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(96.0 * zoom_ / 100.0 / 0.0254));
    surface.setDotsPerMeterX(dpm);
    surface.setDotsPerMeterY(dpm);
    d_->edit->document()->documentLayout()->setPaintDevice(&surface);
    // The wrap width is in pixels of the widget and has to follow the zoom, or the lines would
    // break elsewhere than at 100 percent.
    d_->edit->setLineWrapColumnOrWidth(int(px(d_->columnTwips) * zoom_ / 100.0));
}

void RichEditor::Undo() { d_->edit->undo(); }
void RichEditor::Cut()
{
    if (d_->editable())
        d_->edit->cut();
}
void RichEditor::Copy() { d_->edit->copy(); }
void RichEditor::Paste()
{
    if (d_->editable())
        d_->edit->paste();
}
void RichEditor::SelectAll() { d_->edit->selectAll(); }
void RichEditor::SetFocus() { d_->edit->setFocus(); }

void RichEditor::SetPageLayout(bool page)
{
    // Wraps either at the page's column width, which is set by loading, zooming and SetPage(), or
    // at the window's edge.
    d_->edit->setLineWrapMode(page ? QTextEdit::FixedPixelWidth : QTextEdit::WidgetWidth);
}

RichEditor::PageSetup RichEditor::Page() const
{
    const rtfsplice::PageLook& d = d_->pageNow;
    return {d.paperw, d.paperh, d.margl, d.margr, d.margt, d.margb, d.landscape};
}

// Page settings are not part of the Qt document, so no change signal comes from it for them. The
// flags are set and OnChange is called by hand, without which the new page would not be written.
void RichEditor::SetPage(const PageSetup& p)
{
    d_->pageNow = {p.paperWidth, p.paperHeight, p.left, p.right, p.top, p.bottom, p.landscape};
    // In landscape the paper's height is the side that the lines run along; TextWidth() calculates
    // the same.
    d_->columnTwips = std::max(1440, (p.landscape ? p.paperHeight : p.paperWidth) - p.left - p.right);
    d_->edit->setLineWrapColumnOrWidth(int(px(d_->columnTwips) * zoom_ / 100.0));
    d_->changedSinceLoad = true;
    d_->edit->document()->setModified(true);
    if (OnChange)
        OnChange(this);
}
namespace {

// The list a paragraph's text starts with: 1 a bullet "•", 2 a number "12.", 3 a letter
// "c)", each followed by a tab; 0 none. `length` gets the mark's characters with the tab.
int listMark(const QString& text, int* length = nullptr)
{
    // The tab must come within the first five characters, so a mark has one to four: "100." is a
    // number, "1000." is plain text.
    const int tab = text.indexOf(QLatin1Char('\t'));
    int kind = 0;
    if (tab > 0 && tab <= 4)
    {
        const QString mark = text.left(tab);
        bool number = false;
        // What stands before the last character must be a whole number; "12." passes and "1a."
        // does not.
        mark.left(mark.size() - 1).toInt(&number);
        if (mark == QString::fromUtf8("•"))
            kind = 1;
        else if (number && mark.endsWith(QLatin1Char('.')))
            kind = 2;
        else if (mark.size() == 2 && mark[0].isLower() && mark[1] == QLatin1Char(')'))
            kind = 3;
    }
    if (length)
        *length = kind ? tab + 1 : 0;
    return kind;
}

// The number of characters to remove with the mark and its tab, 0 for a paragraph outside a list.
int listMarkLength(const QString& text)
{
    int n = 0;
    listMark(text, &n);
    return n;
}

// Each paragraph of the cursor's selection (or the cursor's paragraph).
template <class Fn> void eachSelectedBlock(QTextEdit& edit, Fn fn)
{
    const QTextCursor sel = edit.textCursor();
    QTextDocument* qd = edit.document();
    const QTextBlock last = qd->findBlock(sel.selectionEnd());
    // The paragraph in which the selection ends is included, even when the selection stops at its
    // very start. fn may change the block's format.
    for (QTextBlock b = qd->findBlock(sel.selectionStart()); b.isValid(); b = b.next())
    {
        fn(b);
        if (b == last)
            break;
    }
}

}  // namespace

// Gives the selected paragraphs a bullet, number or letter as real text with a tab. An old mark is
// removed first, so changing the style does not stack marks. Another style number takes the list
// away, and paragraphs that had no mark then keep their indents.
void RichEditor::SetListStyle(int style)
{
    if (!d_->editable())
        return;
    constexpr int indent = 360;   // twips
    QTextCursor sel = d_->edit->textCursor();
    QTextDocument* qd = d_->edit->document();
    const QTextBlock first = qd->findBlock(sel.selectionStart());
    const QTextBlock last = qd->findBlock(sel.selectionEnd());
    // The changes go through a cursor of their own, so the user's selection is not replaced. One
    // edit block makes them a single step for Undo.
    QTextCursor cur(qd);
    cur.beginEditBlock();
    int n = 0;
    for (QTextBlock b = first; b.isValid(); b = b.next())
    {
        const int old = listMarkLength(b.text());
        cur.setPosition(b.position());
        if (old)
        {
            cur.setPosition(b.position() + old, QTextCursor::KeepAnchor);
            cur.removeSelectedText();
        }
        QTextBlockFormat bf = b.blockFormat();
        if (style >= 1 && style <= 3)
        {
            // Counting starts anew with the selection: "1.", "2." or "a)", "b)". The letters begin
            // again after 26 paragraphs, so the 27th gets "a)".
            const QString mark = style == 1   ? QString::fromUtf8("•")
                                 : style == 2 ? QString::number(n + 1) + QLatin1Char('.')
                                              : QString(QChar(char16_t(u'a' + n % 26))) + QLatin1Char(')');
            cur.insertText(mark + QLatin1Char('\t'));
            // A left margin of 360 with a first line indent of -360 puts the mark at the edge, and
            // the tab at 360 aligns the text with the lines below it.
            bf.setLeftMargin(px(indent));
            bf.setTextIndent(-px(indent));
            bf.setTabPositions({QTextOption::Tab(px(indent), QTextOption::LeftTab)});
        }
        else if (old)
        {
            bf.setLeftMargin(0);
            bf.setTextIndent(0);
            bf.setTabPositions({});
        }
        cur.setPosition(b.position());
        cur.setBlockFormat(bf);
        ++n;
        if (b == last)
            break;
    }
    cur.endEditBlock();
}

int RichEditor::ParagraphBorders() const { return d_->edit->textCursor().blockFormat().intProperty(kBorders); }

std::optional<ui::Color> RichEditor::ParagraphShading() const
{
    const QTextBlockFormat bf = d_->edit->textCursor().blockFormat();
    if (!bf.hasProperty(QTextFormat::BackgroundBrush))
        return std::nullopt;
    const QColor c = bf.background().color();
    return ui::RGB(c.red(), c.green(), c.blue());
}

// Borders are merged, which leaves the rest of the paragraph format alone, and 0 clears them. The
// edit block encloses the one in SetParagraphShading(), so both changes are undone together.
void RichEditor::SetParagraphFrame(int sides, std::optional<ui::Color> shading)
{
    QTextCursor sel = d_->edit->textCursor();
    sel.beginEditBlock();
    QTextBlockFormat bf;
    bf.setProperty(kBorders, sides);
    sel.mergeBlockFormat(bf);
    SetParagraphShading(shading);
    sel.endEditBlock();
}

void RichEditor::SetParagraphShading(std::optional<ui::Color> shading)
{
    QTextCursor sel = d_->edit->textCursor();
    sel.beginEditBlock();
    eachSelectedBlock(*d_->edit, [&](const QTextBlock& b) {
        // merging cannot take a property away
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        if (shading)
            f.setBackground(qcolor(*shading));
        else
            f.clearBackground();
        c.setBlockFormat(f);
    });
    sel.endEditBlock();
}

void RichEditor::InsertText(const std::string& text)
{
    if (d_->editable())
        d_->edit->textCursor().insertText(QString::fromStdString(text));
}

// Splits the paragraph at the cursor and puts the break on the second part. The new block is
// inserted with the old format and gets the policy afterwards, so the first part keeps its own.
void RichEditor::InsertPageBreak()
{
    if (!d_->editable())
        return;
    QTextCursor cur = d_->edit->textCursor();
    QTextBlockFormat bf = cur.blockFormat();
    cur.insertBlock(bf);
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cur.setBlockFormat(bf);
    d_->edit->setTextCursor(cur);
}

// False when the text is protected or the file cannot be read as an image. The path becomes the
// resource name; having no "rtfpict:" prefix, the picture is written as a new PNG. It is shown at
// one editor pixel for each of its own, which makes 15 twips.
bool RichEditor::InsertPicture(const std::string& path)
{
    if (!d_->editable())
        return false;
    QImage img(QString::fromStdString(path));
    if (img.isNull())
        return false;
    const QString name = QString::fromStdString(path);
    d_->edit->document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(img.width());
    f.setHeight(img.height());
    d_->edit->textCursor().insertImage(f);
    return true;
}

void RichEditor::ToggleBold()
{
    QTextCharFormat f;
    // The new state follows from what the widget reports at the cursor, so a selection of mixed
    // weight becomes uniform.
    f.setFontWeight(d_->edit->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    mergeChar(*d_->edit, f);
}

void RichEditor::ToggleItalic()
{
    QTextCharFormat f;
    f.setFontItalic(!d_->edit->fontItalic());
    mergeChar(*d_->edit, f);
}

void RichEditor::ToggleUnderline()
{
    QTextCharFormat f;
    f.setFontUnderline(!d_->edit->fontUnderline());
    mergeChar(*d_->edit, f);
}

// Clears weight, slant, underline, strike-out and vertical position. Font, size, colours and
// protection are not in the merged format and stay as they are.
void RichEditor::SetNormal()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    mergeChar(*d_->edit, f);
}

bool RichEditor::Bold() const { return d_->edit->fontWeight() >= QFont::Bold; }
bool RichEditor::Italic() const { return d_->edit->fontItalic(); }
bool RichEditor::Underline() const { return d_->edit->fontUnderline(); }

char RichEditor::ParagraphAlignment() const
{
    const Qt::Alignment a = d_->edit->textCursor().blockFormat().alignment();
    return a & Qt::AlignHCenter ? 'c' : a & Qt::AlignRight ? 'r' : a & Qt::AlignJustify ? 'j' : 'l';
}

void RichEditor::SetParagraphAlignment(ui::Alignment a, bool justify)
{
    // justify wins over the alignment passed along with it, because ui::Alignment is used here for
    // left, centre and right only.
    d_->edit->setAlignment(justify                         ? Qt::AlignJustify
                           : a == ui::Alignment::Center    ? Qt::AlignHCenter
                           : a == ui::Alignment::Right     ? Qt::AlignRight
                                                           : Qt::AlignLeft);
}

// ---------------------------------------------------------------- character formatting

std::string RichEditor::FontName() const
{
    const QStringList fam = d_->edit->currentCharFormat().fontFamilies().toStringList();
    // Falls back to the font in effect when the format at the cursor names no family.
    return fam.isEmpty() ? d_->edit->currentFont().family().toStdString() : fam.front().toStdString();
}

void RichEditor::SetFontName(const std::string& name)
{
    if (name.empty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({QString::fromStdString(name)});
    mergeChar(*d_->edit, f);
}

double RichEditor::FontSize() const
{
    const double pt = d_->edit->currentCharFormat().fontPointSize();
    return pt > 0 ? pt : 12;
}

void RichEditor::SetFontSize(double points)
{
    // Written this way the test also refuses a NaN, which a plain points <= 0 would let through.
    if (!(points > 0))
        return;
    QTextCharFormat f;
    // RTF counts sizes in half points, so the size is rounded to them: 10.3 becomes 10.5. The
    // stored value thus reads back unchanged.
    f.setFontPointSize(std::clamp(std::round(points * 2) / 2, 1.0, 1638.0));
    mergeChar(*d_->edit, f);
}

ui::Color RichEditor::TextColor() const
{
    const QTextCharFormat f = d_->edit->currentCharFormat();
    return f.hasProperty(QTextFormat::ForegroundBrush) ? color(f.foreground().color()) : ui::clBlack;
}

void RichEditor::SetTextColor(ui::Color c)
{
    QTextCharFormat f;
    f.setForeground(qcolor(c));
    mergeChar(*d_->edit, f);
}

std::optional<ui::Color> RichEditor::TextBackground() const
{
    const QTextCharFormat f = d_->edit->currentCharFormat();
    if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush)
        return std::nullopt;
    return color(f.background().color());
}

void RichEditor::SetTextBackground(std::optional<ui::Color> c)
{
    QTextCharFormat f;
    // Merging cannot remove the background, so an empty brush overrides it; lookOf() and
    // TextBackground() both read that as no colour.
    f.setBackground(c ? QBrush(qcolor(*c)) : QBrush(Qt::NoBrush));
    mergeChar(*d_->edit, f);
}

// ---------------------------------------------------------------- find and replace

namespace {

QTextDocument::FindFlags findFlags(const FindOptions& o)
{
    QTextDocument::FindFlags f;
    if (o.MatchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (o.WholeWord)
        f |= QTextDocument::FindWholeWords;
    if (!o.Down)
        f |= QTextDocument::FindBackward;
    return f;
}

}  // namespace

// Searches from the cursor in the chosen direction and stops at the document's end without
// starting over. The match becomes the selection, which is where the next search begins and what
// Replace() works on.
bool RichEditor::Find(const std::string& what, const FindOptions& o)
{
    if (what.empty())
        return false;
    const QTextCursor found =
        d_->edit->document()->find(QString::fromStdString(what), d_->edit->textCursor(), findFlags(o));
    if (found.isNull())
        return false;
    d_->edit->setTextCursor(found);
    return true;
}

// Replaces the selection if it matches, then either finds the next match or replaces throughout
// the document. Returns the number of replacements. Protected paragraphs are left out, which is
// why a locked cursor does not stop a replacement of all matches.
int RichEditor::Replace(const std::string& what, const std::string& with, const FindOptions& o, bool all)
{
    if (!d_->editable() && !all)
        return 0;
    const QString key = QString::fromStdString(what), value = QString::fromStdString(with);
    const Qt::CaseSensitivity cs = o.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int n = 0;
    QTextCursor cur = d_->edit->textCursor();
    cur.beginEditBlock();
    // The selection is replaced only when it is exactly the text searched for. On a first call
    // with nothing selected this does nothing, and the search below selects the first match.
    if (cur.hasSelection() && cur.selectedText().compare(key, cs) == 0 && d_->editable())
    {
        cur.insertText(value);
        ++n;
    }
    if (all)
    {
        FindOptions down = o;
        // The loop runs from position 0, so it must go forward whatever direction was chosen.
        down.Down = true;
        for (QTextCursor f = d_->edit->document()->find(key, 0, findFlags(down)); !f.isNull();
             f = d_->edit->document()->find(key, f, findFlags(down)))
        {
            if (d_->edit->locked(f.selectionStart(), f.selectionEnd()))
                continue;
            // The cursor stands behind the inserted text and the search goes on from there.
            // Replacing "a" by "aa" therefore ends, as new text is not searched again.
            f.insertText(value);
            ++n;
        }
    }
    cur.endEditBlock();
    d_->edit->setTextCursor(cur);
    if (!all)
        Find(what, o);
    return n;
}

// ---------------------------------------------------------------- tables

namespace {

// A rectangle of cells, rows and columns counted from 0. A null table means that the cursor is in
// no table, and the table commands then do nothing.
struct CellBlock {
    QTextTable* table = nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
};

// The selected cells, or the cursor's cell, of the table the cursor is in.
CellBlock selectedCells(const QTextCursor& cur)
{
    CellBlock b;
    b.table = cur.currentTable();
    if (!b.table)
        return b;
    cur.selectedTableCells(&b.row, &b.rows, &b.column, &b.columns);
    // Without a selection of cells Qt reports a row of -1. The cursor's own cell is taken instead,
    // with its spans, so a combined cell counts with all its columns.
    if (b.row < 0)
    {
        const QTextTableCell c = b.table->cellAt(cur);
        b.row = c.row();
        b.column = c.column();
        b.rows = c.rowSpan();
        b.columns = c.columnSpan();
    }
    return b;
}

}  // namespace

void RichEditor::InsertTable(int rows, int columns)
{
    if (!d_->editable())
        return;
    // Limits the size before the division below, so columns cannot be zero.
    rows = std::clamp(rows, 1, 500);
    columns = std::clamp(columns, 1, 63);
    QTextTableFormat tf = tableFormat(108, 0);
    const int width = TextWidth();
    // The columns share the text width equally but get at least 300 twips: three of them on 9638
    // twips are 3212 wide each.
    tf.setColumnWidthConstraints(
        QList<QTextLength>(columns, QTextLength(QTextLength::FixedLength, px(std::max(300, width / columns)))));
    QTextCursor cur = d_->edit->textCursor();
    cur.beginEditBlock();
    QTextTable* t = cur.insertTable(rows, columns, tf);
    // The table format has no border, so the new cells get their lines one by one; otherwise the
    // table would be invisible.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            setSides(t->cellAt(r, c), 15);
    cur.endEditBlock();
    d_->edit->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
}

bool RichEditor::InTable() const { return d_->edit->textCursor().currentTable() != nullptr; }

RichEditor::TableCell RichEditor::CurrentCell() const
{
    const QTextCursor cur = d_->edit->textCursor();
    QTextTable* t = cur.currentTable();
    if (!t)
        return {};
    const QTextTableCell c = t->cellAt(cur);
    return {c.row(), c.column(), t->rows(), t->columns()};
}

void RichEditor::SelectRow()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    // Anchor in the first cell and position in the last make Qt select whole cells. With several
    // rows selected the selection widens to all of them.
    QTextCursor c = b.table->cellAt(b.row, 0).firstCursorPosition();
    c.setPosition(b.table->cellAt(b.row + b.rows - 1, b.table->columns() - 1).lastCursorPosition().position(),
                  QTextCursor::KeepAnchor);
    d_->edit->setTextCursor(c);
}

void RichEditor::SelectColumn()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    QTextCursor c = b.table->cellAt(0, b.column).firstCursorPosition();
    c.setPosition(b.table->cellAt(b.table->rows() - 1, b.column + b.columns - 1).lastCursorPosition().position(),
                  QTextCursor::KeepAnchor);
    d_->edit->setTextCursor(c);
}

void RichEditor::InsertRow()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    // The new row goes below the selected ones and takes the lines of the row above it, cell by
    // cell, since new cells carry no settled set of sides.
    const int at = b.row + b.rows;
    b.table->insertRows(at, 1);
    for (int c = 0; c < b.table->columns(); ++c)
        setSides(b.table->cellAt(at, c), sidesOf(b.table->cellAt(at - 1, c)));
    d_->edit->setTextCursor(b.table->cellAt(at, 0).firstCursorPosition());
}

void RichEditor::InsertColumn()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    const int col = b.column + b.columns - 1, at = col + 1;
    QTextTableFormat tf = b.table->format();
    QList<QTextLength> widths = tf.columnWidthConstraints();
    // A table from elsewhere may have fewer widths than columns; missing ones count as 100 pixels,
    // so the index below is valid.
    while (widths.size() < b.table->columns())
        widths.append(QTextLength(QTextLength::FixedLength, 100));
    // The new column takes half of its neighbour's width, 150 of 300 pixels, so the table does not
    // grow past the text column.
    const double half = widths[col].rawValue() / 2;
    widths[col] = QTextLength(QTextLength::FixedLength, half);
    widths.insert(at, QTextLength(QTextLength::FixedLength, half));
    b.table->insertColumns(at, 1);
    // The widths are set after the insertion, when the table has as many columns as the list has
    // entries.
    tf.setColumnWidthConstraints(widths);
    b.table->setFormat(tf);
    for (int r = 0; r < b.table->rows(); ++r)
        setSides(b.table->cellAt(r, at), sidesOf(b.table->cellAt(r, col)));
    d_->edit->setTextCursor(b.table->cellAt(b.row, at).firstCursorPosition());
}

void RichEditor::DeleteRow()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    // Noted before the removal: removing the last rows deletes the table, and b.table must not be
    // touched after that.
    const bool whole = b.rows >= b.table->rows();
    b.table->removeRows(b.row, b.rows);
    if (!whole)
        d_->edit->setTextCursor(b.table->cellAt(std::min(b.row, b.table->rows() - 1), b.column).firstCursorPosition());
}

void RichEditor::DeleteColumn()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    QTextTableFormat tf = b.table->format();
    QList<QTextLength> widths = tf.columnWidthConstraints();
    const bool whole = b.columns >= b.table->columns();
    b.table->removeColumns(b.column, b.columns);
    if (whole)
        return;   // the table went with its last column
    // Widths are removed with their columns so that the remaining ones keep their own. A list
    // shorter than the removed range is left as it is.
    if (widths.size() >= b.column + b.columns)
        widths.erase(widths.begin() + b.column, widths.begin() + b.column + b.columns);
    tf.setColumnWidthConstraints(widths);
    b.table->setFormat(tf);
    d_->edit->setTextCursor(b.table->cellAt(b.row, std::min(b.column, b.table->columns() - 1)).firstCursorPosition());
}

// Joins the selected cells within each row; a single column has nothing to join. Both sets of
// sides are read before the merge, because only the first cell remains afterwards.
void RichEditor::CombineCells()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table || b.columns < 2)
        return;
    // Row by row: a combined cell keeps its row.
    for (int r = b.row; r < b.row + b.rows; ++r)
    {
        const int left = sidesOf(b.table->cellAt(r, b.column)), right = sidesOf(b.table->cellAt(r, b.column + b.columns - 1));
        b.table->mergeCells(r, b.column, 1, b.columns);
        // The joined cell keeps its left, top and bottom lines from the first cell and takes the
        // right one from the last, so the outline stays as it was drawn.
        setSides(b.table->cellAt(r, b.column), (left & ~ParFmt::Right) | (right & ParFmt::Right));
    }
}

void RichEditor::SplitCells()
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    for (int r = b.row; r < b.row + b.rows; ++r)
        for (int c = b.column; c < b.column + b.columns; ++c)
        {
            const QTextTableCell cell = b.table->cellAt(r, c);
            // cellAt() gives the same cell for each column it covers; the test on the column makes
            // it split once, from where it begins.
            if (cell.columnSpan() > 1 && cell.column() == c)
            {
                const int sides = sidesOf(cell);
                b.table->splitCell(r, c, 1, 1);
                for (int k = c; k < c + cell.columnSpan(); ++k)
                    setSides(b.table->cellAt(r, k), sides);
            }
        }
}

namespace {

// For each cell of the block, the sides `lines` names.
template <class Fn> void eachCellSides(const CellBlock& b, int lines, Fn fn)
{
    // Works out for each cell which of its four sides are meant by lines and passes them to fn,
    // which may set or only read them.
    for (int r = b.row; r < b.row + b.rows; ++r)
        for (int c = b.column; c < b.column + b.columns; ++c)
        {
            const QTextTableCell cell = b.table->cellAt(r, c);
            // A combined cell is handled at its first row and column only, not once for each
            // position it covers.
            if (cell.row() != r || cell.column() != c)
                continue;
            const int lastCol = c + cell.columnSpan() - 1;
            int sides = 0;
            // A side on the edge of the block answers to that edge's own bit, a side inside it to
            // LinesInner. In a block of two by two, LinesInner gives the top left cell its right
            // and bottom sides.
            auto edge = [&](bool outer, int outerBit, int side) {
                if (lines & (outer ? outerBit : int(RichEditor::LinesInner)))
                    sides |= side;
            };
            edge(c == b.column, RichEditor::LineLeft, ParFmt::Left);
            edge(lastCol == b.column + b.columns - 1, RichEditor::LineRight, ParFmt::Right);
            edge(r == b.row, RichEditor::LineTop, ParFmt::Top);
            edge(r == b.row + b.rows - 1, RichEditor::LineBottom, ParFmt::Bottom);
            fn(cell, sides);
        }
}

}  // namespace

void RichEditor::SetTableLines(int lines, bool on)
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return;
    QTextCursor cur = d_->edit->textCursor();
    cur.beginEditBlock();
    eachCellSides(b, lines, [&](const QTextTableCell& cell, int sides) {
        // Adds or removes just the sides named and leaves the others as they were. The edit block
        // around it makes the whole selection one step for Undo.
        setSides(cell, on ? sidesOf(cell) | sides : sidesOf(cell) & ~sides);
    });
    cur.endEditBlock();
}

bool RichEditor::HasTableLines(int lines) const
{
    const CellBlock b = selectedCells(d_->edit->textCursor());
    if (!b.table)
        return false;
    // any is needed because a block may have no such sides: a single cell has no inner lines, and
    // without the test the answer would be true.
    bool all = true, any = false;
    eachCellSides(b, lines, [&](const QTextTableCell& cell, int sides) {
        any = any || sides;
        all = all && (sidesOf(cell) & sides) == sides;
    });
    return any && all;
}

int RichEditor::CellSides() const
{
    const QTextCursor cur = d_->edit->textCursor();
    QTextTable* t = cur.currentTable();
    return t ? sidesOf(t->cellAt(cur)) : 0;
}

// ---------------------------------------------------------------- tab stops

std::vector<rtfmodel::Tab> RichEditor::TabStops() const
{
    std::vector<rtfmodel::Tab> out;
    // Reuses lookOf() for the conversion to twips and for the leaders. Whether the paragraph is in
    // a table does not affect its tabs, hence false.
    for (const rtfsplice::TabLook& t : lookOf(d_->edit->textCursor().blockFormat(), false).tabs)
        out.push_back({t.pos, t.kind, t.leader});
    return out;
}

// The value is the loaded document's; no method here changes it.
int RichEditor::DefaultTab() const { return d_->page.deftab; }

int RichEditor::TextWidth() const
{
    const rtfsplice::PageLook& d = d_->pageNow;
    // Taken from the current page settings, so it follows SetPage() at once.
    return std::max(1440, (d.landscape ? d.paperh : d.paperw) - d.margl - d.margr);
}

void RichEditor::AddTabStop(int at, char kind)
{
    QTextCursor sel = d_->edit->textCursor();
    QTextDocument* qd = d_->edit->document();
    const QTextBlock last = qd->findBlock(sel.selectionEnd());
    QTextCursor cur(qd);
    cur.beginEditBlock();
    for (QTextBlock b = qd->findBlock(sel.selectionStart()); b.isValid(); b = b.next())
    {
        QTextBlockFormat bf = b.blockFormat();
        QList<QTextOption::Tab> tabs = bf.tabPositions();
        // A tab closer than 30 twips to the new one is replaced by it: with one at 1000, setting a
        // tab at 1020 moves it and does not add a second.
        tabs.erase(std::remove_if(tabs.begin(), tabs.end(),
                                  [&](const QTextOption::Tab& t) { return std::abs(twips(t.position) - at) < 30; }),
                   tabs.end());
        tabs.append(QTextOption::Tab(px(at), tabType(kind)));
        // The new tab was appended at the end; sorting keeps the list in order from left to right.
        std::sort(tabs.begin(), tabs.end(),
                  [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
        bf.setTabPositions(tabs);
        cur.setPosition(b.position());
        cur.setBlockFormat(bf);
        if (b == last)
            break;
    }
    cur.endEditBlock();
    // Changing a block's format does not move the cursor, so listeners are told directly that the
    // paragraph's settings differ.
    if (OnSelectionChange)
        OnSelectionChange(this);
}

// ---------------------------------------------------------------- styles, lists, protection

std::vector<std::pair<int, std::string>> RichEditor::Styles() const
{
    std::vector<std::pair<int, std::string>> out;
    for (const rtfmodel::Style& st : d_->page.styles)
        out.emplace_back(st.number, st.name);
    return out;
}

int RichEditor::ParagraphStyle() const { return d_->edit->textCursor().blockFormat().intProperty(kStyle); }

// Gives the selected paragraphs a style's look. An unknown number changes nothing. The style's
// number is stored as well, so it can be shown and written.
void RichEditor::ApplyStyle(int number)
{
    const auto st = std::find_if(d_->page.styles.begin(), d_->page.styles.end(),
                                 [&](const rtfmodel::Style& s) { return s.number == number; });
    if (st == d_->page.styles.end())
        return;
    ParLook par = rtfsplice::lookOf(d_->page, st->par);
    par.style = number;
    const QTextCharFormat ch = charFormat(d_->page, st->ch);
    QTextCursor edit = d_->edit->textCursor();
    edit.beginEditBlock();
    eachSelectedBlock(*d_->edit, [&](const QTextBlock& b) {
        // the paragraph takes the style's formatting; its table and page break stay
        QTextBlockFormat bf = toQt(par);
        bf.setPageBreakPolicy(b.blockFormat().pageBreakPolicy());
        QTextCursor c(b);
        c.setBlockFormat(bf);
        // The character look is merged into the mark and the text, so a property the style does
        // not set, such as a colour, survives in the text.
        c.mergeBlockCharFormat(ch);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.mergeCharFormat(ch);
    });
    edit.endEditBlock();
    // What is typed next takes the style's look too.
    d_->edit->setCurrentCharFormat(ch);
}

int RichEditor::ListStyle() const { return listMark(d_->edit->textCursor().block().text()); }

void RichEditor::ChangeLevel(int delta)
{
    constexpr int step = 360;   // twips
    QTextCursor edit = d_->edit->textCursor();
    edit.beginEditBlock();
    eachSelectedBlock(*d_->edit, [&](const QTextBlock& b) {
        QTextBlockFormat bf = b.blockFormat();
        const int li = twips(bf.leftMargin());
        // The indent stops at 0: from 360, two levels back give 0 and not -360. When nothing
        // changes, the paragraph is left alone.
        const int to = std::max(0, li + delta * step);
        if (to == li)
            return;
        // a list's hanging mark moves with its text
        QList<QTextOption::Tab> tabs = bf.tabPositions();
        for (QTextOption::Tab& t : tabs)
            if (std::abs(twips(t.position) - li) < 2)
                t.position = px(to);
        bf.setTabPositions(tabs);
        bf.setLeftMargin(px(to));
        QTextCursor(b).setBlockFormat(bf);
    });
    edit.endEditBlock();
}

bool RichEditor::ParagraphProtected() const { return protectedBlock(d_->edit->textCursor().block()); }

// Does not ask editable(), since otherwise protection could not be taken off again. Switching it
// off stores false in the property, which reads the same as a missing one.
void RichEditor::SetParagraphProtected(bool on)
{
    QTextCharFormat f;
    f.setProperty(kProtect, on);
    QTextCursor edit = d_->edit->textCursor();
    edit.beginEditBlock();
    eachSelectedBlock(*d_->edit, [&](const QTextBlock& b) {
        QTextCursor c(b);
        // The mark is covered along with the text. protectedBlock() looks at the text only, so an
        // empty paragraph given this flag can still be edited.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.mergeCharFormat(f);
        c.mergeBlockCharFormat(f);
    });
    edit.endEditBlock();
}

bool RichEditor::KeepTogether() const { return d_->edit->textCursor().blockFormat().boolProperty(kKeep); }

void RichEditor::SetKeepTogether(bool on)
{
    QTextBlockFormat f;
    f.setProperty(kKeep, on);
    // Merged, so that indents, tabs and borders of the selected paragraphs stay as they are.
    d_->edit->textCursor().mergeBlockFormat(f);
}

}  // namespace prn
