#pragma once
// Walks the windows of a program that runs in this process, with real mouse and key events
// sent through Qt's test functions: every window that appears (modal or not) is found by a
// watcher on the event loop and walked: Tab through its controls, text typed into each edit,
// each combo's items picked by mouse in the open list and by keys, tick boxes toggled, grid
// cells clicked, tabs shown, its safe buttons pressed and its menus opened, then Escape.
// What went wrong is a finding: the program-error box, a Qt warning of an object used after
// its application or thread, English text in a visible control, a window that does not close,
// and (through a signal handler naming the window being walked) a crash.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace crawler {

class Crawler {
public:
    Crawler();
    ~Crawler();

    static Crawler& instance();

    // Messages and crash reports; the watcher of new windows on the event loop.
    void install();
    // Startup dialogs (database creation, login) answered by this function instead of a walk:
    // it gets the window and returns true when it answered it.
    std::function<bool(QWidget* window)> answerStartup;

    // Runs `open` (a menu entry triggered) and walks the windows that appear while it runs
    // and those it leaves open. `where` names the road to it ("Konfiguracja > Ustawienia").
    void openFrom(const std::string& where, const std::function<void()>& open);
    // The entries of a window's menu bar, each triggered as a choice from its menu; `skip`
    // names entries left out (their text without '&') with the reason.
    struct Skip {
        std::string text;
        std::string reason;
    };
    void walkMenus(QWidget* window, const std::string& where, const std::vector<Skip>& skip);
    // Walks a window now (a main window, which stays open).
    void walk(QWidget* window, const std::string& where, bool close);

    // Windows that never count as new (the main window, a splash): never walked, never closed.
    // Held by QPointer: a window made later at a gone one's address is new.
    void ignore(QWidget* w) { ignored_.emplace_back(w); }
    // Only the window whose road or caption contains this text is walked fully
    // (VELMORA_CRAWL_WINDOW); others are opened, checked and closed.
    std::string only;

    // Buttons not pressed: of the window with this caption, the one with this caption or name
    // (every one when empty).
    struct Unsafe {
        std::string window, button, reason;
    };
    std::vector<Unsafe> unsafe;

    // What a person does first in a window of this form name (an account number entered
    // in the posting window), before the walk.
    struct Prepare {
        std::string what;
        std::function<void(QWidget*)> fn;
    };
    std::map<std::string, Prepare> prepare;

    void finding(const std::string& where, const std::string& what);
    // Prints the findings; the exit code (0 when there is none).
    int report();

    // The window is shown and not about to close.
    static bool isOpen(QWidget* w);
    // Processes pending events (and deferred deletions) a few times.
    static void settle(int rounds = 3);

private:
    struct Window;
    void poll();
    bool isCandidate(QWidget* w) const;
    void walkNew(QWidget* w);
    void walkControls(Window& win);
    void checkTexts(Window& win);
    void tabThrough(Window& win);
    void typeInto(Window& win, QWidget* edit);
    void pickItems(Window& win, QWidget* combo);
    void toggle(Window& win, QWidget* box);
    void clickCells(Window& win, QWidget* view);
    void press(Window& win, QWidget* button);
    bool closeWindow(Window& win);
    bool alive(Window& win) const;
    void setContext(const std::string& what);

    bool isIgnored(QWidget* w) const;

    std::vector<QPointer<QWidget>> ignored_;
    std::vector<QPointer<QWidget>> walking_;
    std::vector<QPointer<QWidget>> handled_;
    std::set<std::string> walkedKinds_;
    // Times a handled window was closed again (kept only while it stays handled).
    std::map<QWidget*, int> closings_;
    std::vector<std::string> stack_;
    std::string where_;
    std::string lastStep_;
    struct Finding {
        std::string where, what;
    };
    std::vector<Finding> findings_;
    std::set<std::string> findingKeys_;
    int depth_ = 0;
};

}  // namespace crawler
