/*
 * Gathers items from two lists of feeds, lays them out as stacked panels in a scroll box and
 * slides the frame open or shut. The refresh mark and both timers run refresh(), which fills
 * localNews_ and netNews_ and then rebuilds the panels from both. shownTopics_ and titleLabels_
 * grow together with the panels, so a click on a title finds its link through the index in the
 * label's Tag. resizeAttached_ holds back arrange() while the code itself changes the width.
 * Sliding processes messages, so other handlers can run before showPanel() or hidePanel() returns.
 */
#include "rss/T_NewsFRA.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Process.h"
#include "core/Text.h"
#include "utils/kyutils/TMyIni.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "net/Url.h"
#include "rss/RSSCtrl.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PaintBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

VELMORA_FORM(T_NewsFRA);

namespace rss {

namespace {

constexpr const char* kNewsFRASource = "rss\\T_NewsFRA";
constexpr ui::Color kStripColor = ui::RGB(170, 203, 240);
constexpr ui::Color kTitleColor = ui::RGB(0, 128, 255);
constexpr int kSlideStep = 20;

// Dates as the INI keeps them: to the second.
long long toSeconds(core::TDateTime d) { return std::llround(d * 86400.0); }

}  // namespace

bool isOpenableNewsLink(const std::string& link)
{
    const std::string trimmed = core::Trim(link);
    const std::string scheme = net::urlScheme(trimmed);
    if (scheme != "http" && scheme != "https")
        return false;
    // The address itself, not text around it: no blanks or control characters.
    return std::none_of(trimmed.begin(), trimmed.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; }) &&
           !net::urlHost(trimmed).empty();
}

T_NewsFRA::T_NewsFRA(ui::Component* owner) : ui::Frame(owner)
{
    // The control pointers hold nothing usable until LoadForm() has filled them through this
    // binder, so whatever touches a control comes after it.
    ui::FormBinder b;
    b.member(paLeft, "paLeft")
        .member(Image2, "Image2")
        .member(ImageClose, "ImageClose")
        .member(ImageShow, "ImageShow")
        .member(m_RefreshTI, "m_RefreshTI")
        .member(paMain, "paMain")
        .member(TimerNet, "TimerNet")
        .member(TimerLoc, "TimerLoc")
        .handler("ImageCloseClick", this, &T_NewsFRA::ImageCloseClick)
        .handler("ImageShowClick", this, &T_NewsFRA::ImageShowClick)
        .handler("m_RefreshTIClick", this, &T_NewsFRA::m_RefreshTIClick)
        .handler("FrameResize", this, &T_NewsFRA::FrameResize)
        .handler("TimerNetTimer", this, &T_NewsFRA::TimerNetTimer)
        .handler("TimerLocTimer", this, &T_NewsFRA::TimerLocTimer);
    ui::LoadForm(*this, velmora_forms::T_NewsFRA, b);
    if (auto* parent = dynamic_cast<ui::Control*>(owner))
        PlaceInto(parent, ui::Align::Right);

    ini_ = std::make_unique<kyutils::TMyIni>();
    for (ui::PaintBox* p : {Image2, ImageClose, ImageShow, m_RefreshTI})
        p->OnPaint = [this](ui::Component* s, ui::Canvas& c) { paintStrip(s, c); };
    for (ui::PaintBox* p : {ImageClose, ImageShow, m_RefreshTI})
        p->SetCursor(ui::crHandPoint);
    // Kept in the frame's own OnMouseWheel so that paMain here, and later each news panel, title
    // and text, can take a copy of it.
    OnMouseWheel = [this](ui::Component* s, int d, ui::ShiftState sh, bool& h) { wheel(s, d, sh, h); };
    paMain->OnMouseWheel = OnMouseWheel;
    placeStripPictures();

    // A missing entry reads as 1. Any stored value but 1 starts the frame closed, and hidePanel()
    // then turns it into 0.
    panelShown_ = ini_->readInteger(RSSCtrl::kSection, "WyswietlPanel", 1);
    if (panelShown_ == 1)
        showPanel();
    else
        hidePanel();
    // Must be set before news is shown, since addTopicPanel() copies this colour into the panels
    // and their texts.
    paMain->SetColor(ui::clInfoBk);
    TimerNet->SetEnabled(false);
    TimerLoc->SetEnabled(false);
}

// Saves the open state and swallows any error, because an exception leaving a destructor ends the
// program. The resize handler is dropped before the panels are deleted, so the teardown cannot
// start arrange().
T_NewsFRA::~T_NewsFRA()
{
    try {
        ini_->writeInteger(RSSCtrl::kSection, "WyswietlPanel", panelShown_);
    } catch (...) {
    }
    resizeAttached_ = false;
    OnResize = nullptr;
    clearTopics();
}

// With the reserve of 18 this is the strip plus 297 (279 + 18); without it, the strip plus 279.
int T_NewsFRA::expandedWidth() const { return paLeft->Width() + contentWidth_ + scrollReserve_; }
int T_NewsFRA::collapsedWidth() const { return paLeft->Width(); }

void T_NewsFRA::refresh()
{
    // Both loads come before showNews(), which merges what they left behind.
    loadLocal();
    loadNet();
    showNews();
}

// Each feed loads into its own News first, so one that fails part-way adds nothing to target; the
// error is logged and the next source is tried.
void T_NewsFRA::loadInto(News& target, const std::vector<std::string>& sources)
{
    target.clear();
    for (const std::string& location : sources) {
        try {
            News feed;
            feed.load(location);
            target.append(feed.begin(), feed.end());
        } catch (...) {
            mng::Manager::getInstance().logError();
        }
    }
}

void T_NewsFRA::loadLocal() { loadInto(localNews_, localSources_); }

void T_NewsFRA::loadNet()
{
    // Asked before loadInto(), which clears its target at once. The one answer stands for all net
    // sources, whatever host they name.
    if (!RSSCtrl::getInstance().isReachable(RSSCtrl::newsServerHost()))
        return;  // the items of the last load stay
    loadInto(netNews_, netSources_);
}

void T_NewsFRA::showNews()
{
    clearTopics();
    News all;
    all.append(localNews_.begin(), localNews_.end());
    all.append(netNews_.begin(), netNews_.end());
    // Mixes local and net items into one order; all[0] is taken as the newest below, so the sort
    // must come first.
    all.sort();
    try {
        if (all.empty()) {
            hidePanel();
            return;
        }
        const core::TDateTime newest = all[0].getDate();
        for (const Topic& t : all)
            addTopicPanel(t);
        paMain->SetContentSize(contentWidth_, nextTop_);
        const core::TDateTime seen = ini_->readDateTime(RSSCtrl::kSection, "DataOstatniegoNewsa", 0);
        // Compared in whole seconds, because the INI drops the fraction; half a day is second
        // 43200 on both sides. The test is for a difference, not for a later date, so the frame
        // also opens when the newest item is gone and an older one leads.
        if (toSeconds(newest) != toSeconds(seen))
            showPanel();
        // Written after the comparison; the other way round the two dates would match and the
        // frame would not open for new items.
        ini_->writeDateTime(RSSCtrl::kSection, "DataOstatniegoNewsa", newest);
    } catch (...) {
    }
}

void T_NewsFRA::addTopicPanel(const Topic& topic)
{
    auto* panel = new ui::Panel(paMain, paMain);
    panel->SetBevelInner(ui::BevelCut::None);
    panel->SetBevelOuter(ui::BevelCut::Raised);
    panel->SetCaption("");
    panel->SetColor(paMain->GetColor());
    panel->SetBounds(0, nextTop_, contentWidth_, panel->Height());

    // The title and the text get the panel as owner and parent, so clearTopics() has to delete
    // only the panels.
    auto* title = new ui::Label(panel, panel);
    title->SetAlignment(ui::Alignment::Center);
    ui::Font f = title->GetFont();
    f.Name = "Tahoma";
    f.Size = 9;
    f.Color = kTitleColor;
    f.Bold = true;
    const bool linked = !core::Trim(topic.getLink()).empty();
    f.Underline = linked;
    title->SetFont(f);
    title->SetCursor(linked ? ui::crHandPoint : ui::crDefault);
    title->SetCaption(core::charLeft(topic.getTitle(), kTitleChars));
    // Centred over the whole panel: the label keeps the panel's width.
    title->SetAutoSize(false);
    title->SetBounds(2, 8, contentWidth_ - 4, 21);

    auto* body = new ui::Memo(panel, panel);
    body->SetAlignment(ui::Alignment::Left);
    body->SetBorder(false);
    body->SetColor(paMain->GetColor());
    ui::Font bf = body->GetFont();
    bf.Name = "Tahoma";
    bf.Size = 8;
    bf.Color = ui::clBlack;
    body->SetFont(bf);
    body->SetReadOnly(true);
    body->SetTabStop(false);
    body->SetScrollBars(ui::ScrollBars::None);
    body->SetWordWrap(true);
    body->SetBounds(4, 32, contentWidth_ - 8, body->Height());
    body->SetCaption(topic.getText());
    // Width, font and text are set before this because they decide the wrapping. Three visible
    // lines give 3 * 13 = 39, and the panel becomes 39 + 32 + 10 = 81 high.
    body->SetHeight(body->VisualLineCount() * kLineHeight);

    panel->SetHeight(body->Height() + body->Top() + 10);
    nextTop_ += panel->Height();
    shownTopics_.push_back(topic);
    // The index of the topic just stored; LabelClick() reads it back, so both lists may only be
    // emptied together.
    title->Tag = static_cast<long long>(shownTopics_.size() - 1);
    titleLabels_.push_back(title);
    for (ui::Control* c : {static_cast<ui::Control*>(panel), static_cast<ui::Control*>(title),
                           static_cast<ui::Control*>(body)}) {
        c->OnClick = [this](ui::Component* s) { LabelClick(s); };
        c->OnMouseWheel = OnMouseWheel;
    }
}

void T_NewsFRA::clearTopics()
{
    // A copy of the list, because deleting a control changes its parent's own list during the
    // walk.
    const std::vector<ui::Control*> controls = paMain->Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        delete *it;
    shownTopics_.clear();
    titleLabels_.clear();
    nextTop_ = 0;
}

// Takes 14 steps of 20 for a content width of 279 (offsets 0 to 260), 280 in all, so the callers
// set the exact width afterwards. Each step waits until at least a millisecond has passed, and
// closing stops at the width of the strip.
void T_NewsFRA::slide(int step)
{
    ui::Application& app = ui::Application::instance();
    auto last = std::chrono::steady_clock::now();
    for (int offset = 0; offset < contentWidth_; offset += kSlideStep) {
        while (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(1)) {
            Repaint();
            app.ProcessMessages();
        }
        last = std::chrono::steady_clock::now();
        SetWidth(std::max(collapsedWidth(), Width() + step));
        app.ProcessMessages();
    }
}

void T_NewsFRA::showPanel()
{
    panelShown_ = 1;
    paMain->SetVisible(true);
    m_RefreshTI->SetVisible(true);
    // Held off during the slide; otherwise the first step would run arrange(), which sets the
    // final width at once.
    resizeAttached_ = false;
    slide(kSlideStep);
    resizeAttached_ = true;
    // The handler is attached again by now, so this change of width can run arrange(), which works
    // out the scroll reserve anew.
    SetWidth(expandedWidth());
    ImageClose->SetVisible(true);
    ImageShow->SetVisible(false);
    ui::Application::instance().ProcessMessages();
}

void T_NewsFRA::hidePanel()
{
    panelShown_ = 0;
    m_RefreshTI->SetVisible(false);
    resizeAttached_ = false;
    // The box stays visible until the slide ends. From the strip plus 297 the slide leaves 17
    // over, which the last SetWidth() takes away.
    slide(-kSlideStep);
    paMain->SetVisible(false);
    resizeAttached_ = true;
    SetWidth(collapsedWidth());
    ImageClose->SetVisible(false);
    ImageShow->SetVisible(true);
    ui::Application::instance().ProcessMessages();
}

void T_NewsFRA::arrange()
{
    // Setting the width below fires the resize event, which would otherwise call this method
    // again.
    resizeAttached_ = false;
    int total = 0;
    for (ui::Control* c : paMain->Controls())
        total += c->Height();
    // Panels of 405 in a box 400 high reserve 18 for the scroll bar; panels of exactly 400 reserve
    // nothing.
    scrollReserve_ = total > paMain->Height() ? 18 : 0;
    SetWidth(panelShown_ == 1 ? expandedWidth() : collapsedWidth());
    paMain->SetHorzScrollBarVisible(scrollReserve_ > 0);
    placeStripPictures();
    resizeAttached_ = true;
}

void T_NewsFRA::placeStripPictures()
{
    // Both arrows fill the whole strip and take turns being visible, so the refresh mark has to
    // lie above them to stay within reach of the mouse.
    for (ui::PaintBox* p : {ImageClose, ImageShow})
        p->SetBounds(0, 0, paLeft->Width(), paLeft->Height());
    m_RefreshTI->BringToFront();
}

void T_NewsFRA::ImageCloseClick(ui::Component*) { hidePanel(); }
void T_NewsFRA::ImageShowClick(ui::Component*) { showPanel(); }

void T_NewsFRA::LabelClick(ui::Component* sender)
{
    auto* label = dynamic_cast<ui::Label*>(sender);
    // The panel and the text share this handler, so only a label known as a title gets its Tag
    // used as an index.
    if (!label || std::find(titleLabels_.begin(), titleLabels_.end(), label) == titleLabels_.end())
        return;
    if (label->Tag < 0 || label->Tag >= static_cast<long long>(shownTopics_.size()))
        return;
    const std::string link = shownTopics_[std::size_t(label->Tag)].getLink();
    if (core::Trim(link).empty())
        return;
    try {
        // Only web addresses leave the program: a feed must not start local programs or files.
        if (!isOpenableNewsLink(link))
            throw mng::VKEDefault("Niedozwolony adres wiadomości",
                                  "Adres '" + link + "' nie jest adresem http ani https; nie został otwarty.",
                                  kNewsFRASource, "T_NewsFRA::LabelClick", __LINE__);
        core::ShellOpen(core::Trim(link));
    } catch (...) {
        // Also receives the refusal thrown above, so a link that is not a web address ends in the
        // log and the click raises nothing.
        mng::Manager::getInstance().logError();
    }
}

void T_NewsFRA::m_RefreshTIClick(ui::Component*)
{
    ui::CursorGuard hourglass;
    try {
        refresh();
    } catch (...) {
    }
}

void T_NewsFRA::wheel(ui::Component* sender, int delta, ui::ShiftState, bool& handled)
{
    if (delta < 0)
        FrameMouseWheelDown(sender);
    else if (delta > 0)
        FrameMouseWheelUp(sender);
    // Set even for a delta of zero, which scrolls nothing; it marks the event as dealt with here.
    handled = true;
}

void T_NewsFRA::FrameMouseWheelDown(ui::Component*)
{
    paMain->SetVertScrollPosition(paMain->VertScrollPosition() + kWheelStep);
    paMain->SetFocus();
}

void T_NewsFRA::FrameMouseWheelUp(ui::Component*)
{
    paMain->SetVertScrollPosition(paMain->VertScrollPosition() - kWheelStep);
    paMain->SetFocus();
}

void T_NewsFRA::FrameResize(ui::Component*)
{
    if (resizeAttached_)
        arrange();
}

void T_NewsFRA::TimerNetTimer(ui::Component*) { refresh(); }
void T_NewsFRA::TimerLocTimer(ui::Component*) { refresh(); }

void T_NewsFRA::paintStrip(ui::Component* sender, ui::Canvas& canvas)
{
    // The cast holds because the constructor attaches this method to paint boxes only.
    auto* box = static_cast<ui::PaintBox*>(sender);
    const ui::Rect r{0, 0, box->Width(), box->Height()};
    if (sender == Image2) {
        canvas.Brush.Color = kStripColor;
        canvas.FillRect(r);
        return;
    }
    canvas.Brush.Style = ui::BrushStyle::Clear;
    canvas.Font.Name = "DejaVu Sans";
    canvas.Font.Size = 10;
    canvas.Font.Bold = true;
    canvas.Font.Color = ui::RGB(0, 64, 128);
    const std::string glyph = sender == ImageClose ? "»" : sender == ImageShow ? "«" : "↻";
    // Centres the glyph: one 9 wide in a box of 21 starts at (21 - 9) / 2 = 6.
    const int x = (r.Width() - canvas.TextWidth(glyph)) / 2;
    const int y = (r.Height() - canvas.TextHeight(glyph)) / 2;
    canvas.TextOut(x, y, glyph);
}

}  // namespace rss
