// RTF documents laid out into pages: headers and footers, justified and aligned
// paragraphs, pictures; checked on the page items, in the PDF (poppler) and on a document
// LibreOffice wrote.
#include "PrintTestSupport.h"

#include "print/PageList.h"
#include "print/RtfDocument.h"
#include "print/RtfRenderer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace prn;

namespace {

constexpr double kTwip = 25.4 / 1440;

std::string pngBytes(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b.toStdString();
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i % 64 == 0)
            out += "\r\n";
        out += digits[static_cast<unsigned char>(bytes[i]) >> 4];
        out += digits[static_cast<unsigned char>(bytes[i]) & 15];
    }
    return out;
}

// With VELMORA_SHOTS set, the PDF is kept there to be looked at.
void keep(const std::string& pdf, const std::string& name)
{
    if (const char* dir = std::getenv("VELMORA_SHOTS"))
        std::filesystem::copy_file(pdf, std::string(dir) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

const PageItem* find(const Page& p, const std::string& text)
{
    for (const PageItem& it : p.items)
        if (it.kind == PageItem::Kind::Text && it.text.find(text) != std::string::npos)
            return &it;
    return nullptr;
}

std::vector<const PageItem*> ofKind(const Page& p, PageItem::Kind k)
{
    std::vector<const PageItem*> out;
    for (const PageItem& it : p.items)
        if (it.kind == k)
            out.push_back(&it);
    return out;
}

// Left and right edges of the text lines whose tops lie in [from, to) mm.
std::vector<std::pair<double, double>> lineEdges(const Page& p, double from, double to)
{
    std::map<long, std::pair<double, double>> lines;
    for (const PageItem& it : p.items)
        if (it.kind == PageItem::Kind::Text && it.y >= from && it.y < to)
        {
            auto [pos, fresh] = lines.try_emplace(std::lround(it.y * 10), it.x, it.x + it.w);
            pos->second.first = std::min(pos->second.first, it.x);
            pos->second.second = std::max(pos->second.second, it.x + it.w);
        }
    std::vector<std::pair<double, double>> out;
    for (auto& [y, e] : lines)
        out.push_back(e);
    return out;
}

const std::string kHead = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
                          "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1701\\margb1701\\headery567\\footery567";
const std::string kPageNumbers =
    "Strona {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} z {\\field{\\*\\fldinst  NUMPAGES \\\\* MERGEFORMAT}{\\fldrslt 1}}";
const std::string kThreePages = "\\pard\\f1\\fs24 Pierwsza strona\\page Druga strona\\page Trzecia strona\\par}";

}  // namespace

TEST(RtfPagesTest, HeadersAndFootersGoToTheirPagesWithPageNumbers)
{
    struct Case {
        const char* name;
        std::string stories;
        std::vector<std::string> headers;   // per page; "" none
        std::string firstFooter;            // "" none; else the first page's footer
    };
    const std::vector<Case> cases = {
        {"one for all", "{\\header \\pard\\qc Nag\\'b3\\'f3wek wsp\\'f3lny\\par}{\\footer \\pard\\qc " + kPageNumbers + "\\par}",
         {"Nagłówek wspólny", "Nagłówek wspólny", "Nagłówek wspólny"}, "Strona 1 z 3"},
        {"first page", "\\titlepg{\\headerf \\pard NAG\\'a3\\'d3WEK PIERWSZEJ\\par}{\\header \\pard Nast\\'eapne\\par}"
                       "{\\footerf \\pard Stopka pierwszej\\par}{\\footer \\pard " + kPageNumbers + "\\par}",
         {"NAGŁÓWEK PIERWSZEJ", "Następne", "Następne"}, "Stopka pierwszej"},
        {"left and right", "\\titlepg\\facingp{\\headerf \\pard NAG\\'a3\\'d3WEK PIERWSZEJ\\par}"
                           "{\\headerl \\pard Lewa\\par}{\\headerr \\pard\\qr Prawa\\par}"
                           "{\\footerl \\pard " + kPageNumbers + "\\par}{\\footerr \\pard\\qr " + kPageNumbers + "\\par}",
         {"NAGŁÓWEK PIERWSZEJ", "Lewa", "Prawa"}, ""},
        {"first page without its own", "\\titlepg{\\header \\pard Nast\\'eapne\\par}{\\footer \\pard " + kPageNumbers + "\\par}",
         {"", "Następne", "Następne"}, ""},
        {"a tall header pushes the body down",
         "{\\header \\pard\\fs40 Wiersz 1\\line Wiersz 2\\line Wiersz 3\\line Wiersz 4\\par}{\\footer \\pard " + kPageNumbers + "\\par}",
         {"Wiersz 1", "Wiersz 1", "Wiersz 1"}, "Strona 1 z 3"},
    };
    PrintTemp tmp;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RtfDocument doc = RtfDocument::parse(kHead + c.stories + "\r\n" + kThreePages, "naglowki.rtf");
        const PageList pages = RenderRtf(doc);
        ASSERT_EQ(pages.Count(), 3);
        const std::string pdf = tmp.file("naglowki.pdf");
        SavePdf(pages, pdf);
        const char* bodies[] = {"Pierwsza strona", "Druga strona", "Trzecia strona"};
        for (int i = 0; i < 3; ++i)
        {
            const Page& p = pages.Pages[std::size_t(i)];
            const std::string pageText = runCommand("pdftotext -f " + std::to_string(i + 1) + " -l " +
                                                    std::to_string(i + 1) + " '" + pdf + "' - 2>/dev/null");
            EXPECT_NE(pageText.find(bodies[i]), std::string::npos) << pageText;
            const PageItem* body = find(p, bodies[i]);
            ASSERT_TRUE(body);
            const std::string& header = c.headers[std::size_t(i)];
            if (header.empty())
                EXPECT_NEAR(body->y, 1701 * kTwip, 0.5);
            else
            {
                EXPECT_NE(pageText.find(header), std::string::npos) << "page " << i + 1 << ": " << pageText;
                const PageItem* h = find(p, header);
                ASSERT_TRUE(h);
                EXPECT_NEAR(h->y, 567 * kTwip, 0.5);
                // The body starts at the top margin or under a header reaching past it.
                double headerBottom = 0;
                for (const PageItem& it : p.items)
                    if (it.kind == PageItem::Kind::Text && it.y < body->y)
                        headerBottom = std::max(headerBottom, it.y + it.h);
                EXPECT_GE(body->y + 0.01, std::max(1701 * kTwip, headerBottom));
            }
            // Page numbers are filled in on each page, at the bottom.
            const std::string footer = i == 0 ? c.firstFooter : "Strona " + std::to_string(i + 1) + " z 3";
            if (footer.empty())
            {
                EXPECT_EQ(pageText.find("Strona"), std::string::npos) << pageText;
                continue;
            }
            EXPECT_NE(pageText.find(footer), std::string::npos) << "page " << i + 1 << ": " << pageText;
            const PageItem* f = find(p, footer);
            ASSERT_TRUE(f);
            EXPECT_NEAR(f->y + f->h, 297 - 567 * kTwip, 1.0);
        }
    }
}

TEST(RtfPagesTest, JustifiedAndAlignedParagraphsAndPictures)
{
    std::string para;
    for (int i = 0; i < 6; ++i)
        para += "Op\\'b3ata skarbowa jest pobierana od dokonania czynno\\'9cci urz\\'eadowej na wniosek. ";
    const std::string rtf =
        kHead + "\r\n\\pard\\qj\\f1\\fs24 " + para + "\\par\r\n" +
        "\\pard\\qr\\f0\\fs20 Do prawej\\par\\pard\\qc \\'8crodek\\par\\pard\\ql Do lewej\\par\r\n"
        "\\pard\\qc{\\pict\\pngblip\\picw40\\pich20\\picwgoal2268\\pichgoal1134" + hex(pngBytes(40, 20, QColor(220, 0, 0))) +
        "}\\par\r\n"
        "\\pard Metaplik: {\\pict\\wmetafile8\\picw2000\\pich1000 0100090000036e00000000004500}\\par\r\n"
        "\\pard\\qj Kr\\'f3tki akapit wyjustowany.\\par}";
    const RtfDocument doc = RtfDocument::parse(rtf, "akapity.rtf");
    const PageList pages = RenderRtf(doc);
    ASSERT_EQ(pages.Count(), 1);
    const Page& p = pages.Pages[0];
    const double left = 1134 * kTwip, right = 210 - 1134 * kTwip;

    // Every line of the justified paragraph but its last fills the column.
    const PageItem* first = find(p, "Opłata");
    const PageItem* after = find(p, "Do prawej");
    ASSERT_TRUE(first && after);
    const auto lines = lineEdges(p, first->y, after->y);
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_NEAR(lines[i].first, left, 0.05) << "line " << i;
        if (i + 1 < lines.size())
            EXPECT_NEAR(lines[i].second, right, 0.05) << "line " << i;
        else
            EXPECT_LT(lines[i].second, right - 5) << "the last line stays ragged";
    }
    const PageItem* shortJ = find(p, "Krótki");
    ASSERT_TRUE(shortJ);
    EXPECT_NEAR(shortJ->x, left, 0.05);
    EXPECT_NEAR(after->x + after->w, right, 0.05);
    const PageItem* centre = find(p, "Środek");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x + centre->w / 2, 105, 0.1);
    EXPECT_NEAR(find(p, "Do lewej")->x, left, 0.05);

    // The PNG at its goal size, centred; the metafile as a frame of its size.
    const auto images = ofKind(p, PageItem::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0]->w, 40, 0.05);
    EXPECT_NEAR(images[0]->h, 20, 0.05);
    EXPECT_NEAR(images[0]->x + 20, 105, 0.1);
    const auto frames = ofKind(p, PageItem::Kind::Rect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0]->w, 20, 0.05);
    EXPECT_NEAR(frames[0]->h, 10, 0.05);
    EXPECT_TRUE(frames[0]->framed);

    // In the PDF: the words of the justified lines apart, the picture as an image of
    // 40 x 20 pixels, red where the layout put it.
    PrintTemp tmp;
    const std::string pdf = tmp.file("akapity.pdf");
    SavePdf(pages, pdf);
    keep(pdf, "rtf_paragraphs.pdf");
    const std::string text = pdfText(pdf, false);
    EXPECT_NE(text.find("Opłata skarbowa jest pobierana"), std::string::npos) << text;
    const std::string list = runCommand("pdfimages -list '" + pdf + "' 2>/dev/null");
    EXPECT_NE(list.find("   40    20  rgb"), std::string::npos) << list;
    runCommand("pdftoppm -r 50 -png '" + pdf + "' '" + tmp.file("akapity") + "'");
    QImage shot(QString::fromStdString(tmp.file("akapity-1.png")));
    ASSERT_FALSE(shot.isNull());
    const QColor mid = shot.pixelColor(int(105 / 25.4 * 50), int((images[0]->y + 10) / 25.4 * 50));
    EXPECT_GT(mid.red(), 180);
    EXPECT_LT(mid.green(), 60);
}

TEST(RtfPagesTest, DocumentWrittenByLibreOfficeKeepsHeadersPicturesAndPages)
{
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_TRUE(src);
    const RtfDocument doc = RtfDocument::load(std::string(src) + "/tests/platform/print/data/naglowki_lo.rtf");
    const PageList pages = RenderRtf(doc);
    ASSERT_EQ(pages.Count(), 3);
    if (std::getenv("VELMORA_SHOTS"))
    {
        PrintTemp tmp;
        SavePdf(pages, tmp.file("lo.pdf"));
        keep(tmp.file("lo.pdf"), "rtf_libreoffice.pdf");
    }
    const Page& p1 = pages.Pages[0];
    EXPECT_TRUE(find(p1, "NAGŁÓWEK PIERWSZEJ STRONY"));
    EXPECT_TRUE(find(p1, "Stopka pierwszej"));
    EXPECT_FALSE(find(p1, "Strona"));
    for (int i = 2; i <= 3; ++i)
    {
        const Page& p = pages.Pages[std::size_t(i - 1)];
        EXPECT_TRUE(find(p, "Nagłówek strony prawej")) << i;
        EXPECT_TRUE(find(p, i == 2 ? "Druga strona" : "Trzecia strona")) << i;
        EXPECT_EQ(pages.PageText(i - 1).find("Strona " + std::to_string(i) + " z 3") != std::string::npos, true)
            << pages.PageText(i - 1);
    }
    // The PNG (its metafile copy for old readers is not drawn again), scaled as written.
    const auto images = ofKind(p1, PageItem::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0]->w, 600 * 3.78 * kTwip, 0.1);
    EXPECT_TRUE(ofKind(p1, PageItem::Kind::Rect).empty());
    const PageItem* body = find(p1, "Opłata");
    ASSERT_TRUE(body);
    const auto lines = lineEdges(p1, body->y, images[0]->y);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NEAR(lines[0].second, 210 - 1134 * kTwip, 0.05);
}
