#pragma once
// The news frame: reads its local feeds always and its net feeds while the news server
// answers, and shows every item newest first as a small panel in a scroll box. It slides
// open by itself when the newest item differs from the one seen last ("DataOstatniegoNewsa"
// of section "RSS"); its open or closed state survives in "WyswietlPanel".
// Controls: T_NewsFRA.form.
#include <memory>
#include <string>
#include <vector>

#include "rss/News.h"
#include "ui/Frame.h"
#include "ui/Types.h"

namespace kyutils {
class TMyIni;
}
namespace ui {
class Canvas;
class Label;
class Panel;
class PaintBox;
class ScrollBox;
class Timer;
}  // namespace ui

namespace rss {

class T_NewsFRA : public ui::Frame {
public:
    explicit T_NewsFRA(ui::Component* owner);
    ~T_NewsFRA() override;

    void addLocalSource(const std::string& location) { localSources_.push_back(location); }
    void addNetSource(const std::string& location) { netSources_.push_back(location); }
    const std::vector<std::string>& localSources() const { return localSources_; }
    const std::vector<std::string>& netSources() const { return netSources_; }

    void refresh();
    void loadLocal();
    void loadNet();
    void showNews();
    void addTopicPanel(const Topic& topic);
    void clearTopics();
    void showPanel();
    void hidePanel();
    void arrange();

    bool panelShown() const { return panelShown_ == 1; }
    const std::vector<Topic>& shownTopics() const { return shownTopics_; }
    int scrollReserve() const { return scrollReserve_; }
    int expandedWidth() const;
    int collapsedWidth() const;

    // The first characters of a title that its label shows.
    static constexpr int kTitleChars = 35;
    static constexpr int kContentWidth = 279;
    static constexpr int kLineHeight = 13;
    static constexpr int kWheelStep = 20;

    ui::Panel* paLeft;
    ui::PaintBox* Image2;
    ui::PaintBox* ImageClose;
    ui::PaintBox* ImageShow;
    ui::PaintBox* m_RefreshTI;
    ui::ScrollBox* paMain;
    ui::Timer* TimerNet;
    ui::Timer* TimerLoc;

    // Event handlers (public so the strip can be driven as the user does).
    void ImageCloseClick(ui::Component* sender);
    void ImageShowClick(ui::Component* sender);
    void LabelClick(ui::Component* sender);
    void m_RefreshTIClick(ui::Component* sender);
    void FrameMouseWheelDown(ui::Component* sender);
    void FrameMouseWheelUp(ui::Component* sender);
    void FrameResize(ui::Component* sender);
    void TimerNetTimer(ui::Component* sender);
    void TimerLocTimer(ui::Component* sender);

private:
    void loadInto(News& target, const std::vector<std::string>& sources);
    void slide(int step);
    void placeStripPictures();
    void wheel(ui::Component* sender, int delta, ui::ShiftState shift, bool& handled);
    void paintStrip(ui::Component* sender, ui::Canvas& canvas);

    std::unique_ptr<kyutils::TMyIni> ini_;
    News localNews_;
    News netNews_;
    std::vector<Topic> shownTopics_;
    std::vector<ui::Label*> titleLabels_;
    int nextTop_ = 0;
    int contentWidth_ = kContentWidth;
    int scrollReserve_ = 18;
    int panelShown_ = 1;
    bool resizeAttached_ = true;
    std::vector<std::string> localSources_;
    std::vector<std::string> netSources_;
};

// A link the shell may open from the news panel: an http or https address.
bool isOpenableNewsLink(const std::string& link);

}  // namespace rss
