/*
 * Drives a Qt program with simulated mouse and keys, window by window, and reports what goes
 * wrong. install() starts a repeating poll that picks up each new window and hands it to walkNew()
 * and walk(), which use its controls and then close it. A click that opens a modal window blocks
 * inside that window's own event loop; the poll keeps running there, so walks nest and stack_
 * holds the road to the current window. Menu entries are started through openFrom() under a
 * watchdog. Problems from all these places meet in finding(), and report() turns them into the
 * exit code.
 */
#include "Crawler.h"

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <execinfo.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace crawler {

namespace {

// Set by the constructor and cleared by the destructor, so there can be one crawler at a time. The
// Qt message handler tests it for null, because warnings can still arrive after the crawler is
// gone.
Crawler* g_crawler = nullptr;
// What is being done now, for the crash and hang reports (written from a signal handler).
char g_context[4096] = "start";
// The hang watchdog's bound: the program's start up to the walk of its main window, then each
// menu entry's walk.
constexpr unsigned kStartSeconds = 300;
constexpr unsigned kEntrySeconds = 120;
// The bound last armed, kept so that the hang report can name it.
unsigned g_alarmSeconds = 0;

// A new alarm replaces the pending one, so each call starts the count again.
void arm(unsigned seconds)
{
    g_alarmSeconds = seconds;
    ::alarm(seconds);
}

// Writes straight to descriptor 2, past the stdio buffers, which a dying process may not flush.
void writeAll(const char* s) { [[maybe_unused]] auto n = ::write(2, s, std::strlen(s)); }

// Reports the signal, the current step and the call stack, then raises the signal again with its
// default action so that the process really ends by it. Without SIG_DFL the raise would lead back
// here. A hang arrives as SIGALRM and is turned into SIGABRT.
void onCrash(int sig)
{
    char head[96];
    if (sig == SIGALRM)
        std::snprintf(head, sizeof head, "\nCRAWLER FINDING: hang (no answer for %u s) while: ", g_alarmSeconds);
    else
        std::snprintf(head, sizeof head, "\nCRAWLER FINDING: crash (signal %d) while: ", sig);
    writeAll(head);
    writeAll(g_context);
    writeAll("\n");
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), 2);
    std::signal(sig == SIGALRM ? SIGABRT : sig, SIG_DFL);
    ::raise(sig == SIGALRM ? SIGABRT : sig);
}

// Warnings of an object used after its application object or outside its thread.
bool usedAfterItsTime(const QString& m)
{
    // The test is a substring search without regard to case, so "thread" also catches "QThread".
    for (const char* s : {"thread", "QApplication", "QCoreApplication", "QGuiApplication", "QBasicTimer"})
        if (m.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

void onQtMessage(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    std::fprintf(stderr, "Qt: %s\n", msg.toLocal8Bit().constData());
    // Each message is echoed above, but it becomes a finding when it is a warning or worse and
    // also matches the words of usedAfterItsTime().
    if (type == QtDebugMsg || type == QtInfoMsg || !usedAfterItsTime(msg))
        return;
    if (g_crawler)
        g_crawler->finding(g_context, "Qt warning: " + msg.toStdString());
    else
        std::fprintf(stderr, "CRAWLER FINDING: after the walk: Qt warning: %s\n", msg.toLocal8Bit().constData());
}

std::string s(const QString& q) { return q.toStdString(); }

// The layer's form of a window (null for Qt's own dialogs).
ui::Form* formOf(QWidget* w)
{
    // The control found for a widget may be drawn by another widget; the second test accepts the
    // form only when w is its own widget.
    auto* f = dynamic_cast<ui::Form*>(ui::detail::controlOf(w));
    return f && ui::detail::widgetOf(f) == w ? f : nullptr;
}

// Makes a caption comparable by dropping tags and mnemonic marks and joining runs of blanks:
// "<b>&Zapisz</b>" becomes "Zapisz".
std::string plain(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    t.remove(QLatin1Char('&'));
    return s(t.simplified());
}

// Words of Qt's and the class library's own texts that a Polish window never shows.
const char* const kEnglish[] = {
    "cancel",  "open",    "save",      "close",    "apply",     "yes",     "abort",    "retry",    "ignore",
    "help",    "reset",   "discard",   "print",    "preview",   "error",   "warning",  "information", "question",
    "file",    "edit",    "view",      "browse",   "select",    "today",   "name",     "size",     "type",
    "modified", "monday", "tuesday",   "wednesday", "thursday", "friday",  "saturday", "sunday",   "january",
    "february", "march",  "april",     "june",     "july",      "august",  "september", "october", "november",
    "december", "page",   "of",        "the",      "and",       "search",  "find",     "replace",  "next",
    "previous", "back",   "finish",    "done",     "delete",    "remove",  "add",      "new",      "exit",
    "quit",    "undo",    "redo",      "cut",      "copy",      "paste",   "options",  "settings", "show",
    "hide",    "details", "loading",   "please",   "wait",      "unknown", "value",    "item",     "column",
    "table",   "printer", "properties", "default", "first",     "last",    "refresh",  "insert",   "post",
    "none",    "true",    "false",     "all",      "from",      "to",      "with",     "directory",
};

// Returns the first whole word of the text that is on the list, in its original case, or an empty
// string. Bytes from 0x80 up count as letters, so a Polish word in UTF-8 is not cut in two at its
// accented letter. Whole words are compared: "Toast" does not match "to", while "Plik: Open..."
// returns "Open".
std::string englishWord(const std::string& text)
{
    std::string word;
    // On a match word is left as it is, since the caller returns it; otherwise it is cleared for
    // the next one.
    auto check = [&]() -> bool {
        if (word.empty())
            return false;
        std::string low = word;
        std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const char* e : kEnglish)
            if (low == e)
                return true;
        word.clear();
        return false;
    };
    for (unsigned char c : text) {
        if (std::isalpha(c) || c >= 0x80) {
            word += char(c);
            continue;
        }
        if (check())
            return word;
    }
    // The last word has no separator after it, so it is tested once more here.
    return check() ? word : std::string();
}

// Many inner widgets have no name, so the nearest named ancestor up to the window stands in for
// them, followed by the widget's own class. An unnamed QWidget inside a control named "list" is
// shown as "list (QWidget)".
std::string nameOf(QWidget* w)
{
    if (!w)
        return "?";
    QWidget* named = w;
    while (named && named->objectName().isEmpty() && !named->isWindow())
        named = named->parentWidget();
    std::string n = named ? s(named->objectName()) : std::string();
    return (n.empty() ? std::string("?") : n) + " (" + w->metaObject()->className() + ")";
}

// The captions for which closeWindow() expects Escape to work. The match is exact, and the list is
// shorter than the one in closesWindow(), which also holds confirming answers such as "OK" and
// "Zapisz".
bool isCloseText(const std::string& t)
{
    for (const char* c : {"Anuluj", "Zamknij", "Koniec", "Wyjście", "Rezygnuj", "Rezygnacja", "Powrót"})
        if (t == c)
            return true;
    return false;
}

// Buttons that end the window (a modal result or a closing caption) are left to Escape.
bool closesWindow(QAbstractButton* b, std::string& why)
{
    const std::string t = plain(b->text());
    // A button of the layer is judged by its modal result first, whatever its caption. The caption
    // list below also covers Qt's own buttons, which have no such property.
    if (auto* ub = dynamic_cast<ui::Button*>(ui::detail::controlOf(b))) {
        if (ub->ModalResult != ui::mrNone) {
            why = t;
            return true;
        }
    }
    for (const char* c : {"Anuluj", "Zamknij", "Koniec", "Wyjście", "Rezygnuj", "Rezygnacja", "Powrót", "OK", "Ok",
                          "Zapisz", "Gotowe", "Zatwierdź", "Tak", "Nie", "Utwórz", "Wybierz", "Zakończ"})
        if (QString::fromStdString(t).compare(QString::fromUtf8(c), Qt::CaseInsensitive) == 0) {
            why = t;
            return true;
        }
    return false;
}

void typeText(QWidget* w, const QString& text)
{
    // Letters and digits in ASCII and a few signs get their real key code, for handlers that look
    // at the code. Others, such as "ż", go out as Key_unknown and reach the field through the
    // event's text.
    for (QChar c : text) {
        if (!w)
            return;
        Qt::Key key = Qt::Key_unknown;
        if (c.isDigit() || (c.unicode() < 128 && c.isLetter()))
            key = Qt::Key(c.toUpper().unicode());
        else if (c == QLatin1Char(' '))
            key = Qt::Key_Space;
        else if (c == QLatin1Char(','))
            key = Qt::Key_Comma;
        else if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        else if (c == QLatin1Char('-'))
            key = Qt::Key_Minus;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

// The combo's list is open in its popup.
bool listOpen(QComboBox* combo)
{
    // The view can exist without being shown, so it must sit in a visible popup window other than
    // the combo's own.
    QWidget* popup = combo->view() ? combo->view()->window() : nullptr;
    return popup && popup != combo->window() && popup->windowType() == Qt::Popup && popup->isVisible();
}

// Plain digits, a decimal with a comma, a date and Polish letters. The order matters: typeInto()
// takes the entry at index 3 alone for multi-line fields.
const char* const kSamples[] = {"1002", "14,50", "01.01.2020", "Zażółć gęślą jaźń"};

}  // namespace

// The state of one window's walk, passed by reference through the steps. The counters end up in
// the summary that walk() prints.
struct Crawler::Window {
    // A guarded pointer, since any simulated event may destroy the window; test it through alive()
    // before use.
    QPointer<QWidget> w;
    std::string where;
    int tabStops = 0, edits = 0, combos = 0, items = 0, boxes = 0, cells = 0, tabs = 0, buttons = 0;
    // Buttons that were not pressed, with the reason, for the printed summary.
    std::vector<std::string> skipped;
    // Controls already collected, so that a later pass over another tab page leaves them alone.
    // The addresses are compared and not dereferenced.
    std::set<QWidget*> done;
};

Crawler::Crawler() { g_crawler = this; }
Crawler::~Crawler() { g_crawler = nullptr; }
// Needs a living Crawler, because the pointer is dereferenced without a test.
Crawler& Crawler::instance() { return *g_crawler; }

// Call it with the application object in place, since poll() hangs its timer on qApp, and before
// the program's event loop starts. From then on the crawl runs from inside that loop.
void Crawler::install()
{
    qInstallMessageHandler(onQtMessage);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM})
        std::signal(sig, onCrash);
    // A start that never reaches the main window (a dialog of its own never answered) is a
    // hang too, reported before ctest's timeout kills the crawl without a word.
    arm(kStartSeconds);
    poll();
}

void Crawler::setContext(const std::string& what)
{
    // lastStep_ keeps the full text for later messages; the fixed buffer, cut at 4095 bytes, is
    // what the signal handler prints.
    lastStep_ = what;
    std::snprintf(g_context, sizeof g_context, "%s", what.c_str());
}

// Lets the program react to what was just sent. Several rounds are run because handling one event
// may post others. The poll timer can fire in here as well, so a whole nested walk may take place
// before this returns, and callers have to test their pointers again afterwards.
void Crawler::settle(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        // processEvents() does not carry out deleteLater() by itself. Sending these events
        // explicitly lets the QPointers of deleted widgets turn null before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void Crawler::finding(const std::string& where, const std::string& what)
{
    // The same text at the same place is recorded once, so steps that repeat a check, such as
    // checkTexts() on each tab page, do not multiply it.
    if (!findingKeys_.insert(where + "\n" + what).second)
        return;
    findings_.push_back({where, what});
    // ctest fails on the first line, whatever the exit code.
    std::fprintf(stderr, "CRAWLER FINDING: %s: %s\n", where.c_str(), what.c_str());
}

// Lists the findings again in one block and returns the exit code: 1 when there is at least one,
// else 0.
int Crawler::report()
{
    std::printf("\n%zu finding(s)\n", findings_.size());
    for (const Finding& f : findings_)
        std::printf("  %s: %s\n", f.where.c_str(), f.what.c_str());
    std::fflush(stdout);
    return findings_.empty() ? 0 : 1;
}

bool Crawler::isIgnored(QWidget* w) const
{
    return w && std::any_of(ignored_.begin(), ignored_.end(), [w](const QPointer<QWidget>& p) { return p == w; });
}

// Says whether a window still waits for its walk. It must be a visible top-level window and not a
// passing one such as a menu, popup or tool tip. Windows in walking_ are refused because the poll
// also runs during their walk, and those in handled_ because they are finished but still on
// screen.
bool Crawler::isCandidate(QWidget* w) const
{
    if (!w || !w->isWindow() || !w->isVisible() || isIgnored(w))
        return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop ||
        qobject_cast<QMenu*>(w))
        return false;
    auto in = [w](const std::vector<QPointer<QWidget>>& v) {
        return std::any_of(v.begin(), v.end(), [w](const QPointer<QWidget>& p) { return p == w; });
    };
    return !in(walking_) && !in(handled_);
}

void Crawler::poll()
{
    // A new timer each time: one that is running (inside a nested modal loop) does not fire again.
    QTimer::singleShot(15, qApp, [this] { poll(); });
    // A window that has been hidden is forgotten, so it can be walked again when it is shown
    // again.
    std::erase_if(handled_, [](const QPointer<QWidget>& p) { return !p || !p->isVisible(); });
    std::erase_if(ignored_, [](const QPointer<QWidget>& p) { return !p; });
    // The counts are keyed by plain address. Dropping them together with the handled_ entry keeps
    // a later window at the same address from inheriting one.
    std::erase_if(closings_, [this](const auto& c) {
        return std::none_of(handled_.begin(), handled_.end(), [&](const QPointer<QWidget>& p) { return p == c.first; });
    });
    // A window that its close query kept open (a question answered "keep") is closed again.
    for (const QPointer<QWidget>& p : std::vector<QPointer<QWidget>>(handled_)) {
        if (!p || !isOpen(p) || isIgnored(p) ||
            std::any_of(walking_.begin(), walking_.end(), [&](auto& w) { return w == p; }))
            continue;
        // Another modal window blocks input to this one, so it has to wait until that window is
        // gone.
        if (QWidget* m = QApplication::activeModalWidget(); m && m != p)
            continue;
        Window again;
        again.w = p;
        again.where = (stack_.empty() ? where_ : stack_.back()) + " / \"" + s(p->windowTitle()) + "\" (again)";
        // closeWindow() processes events and so lets the poll run again; this entry keeps a nested
        // poll from closing the same window a second time.
        walking_.push_back(p);
        // The first three tries go through closeWindow(). The fourth gives up: it records the
        // finding, sets a cancel result where there is a form, and hides the window so that the
        // crawl can go on.
        if (++closings_[p.data()] > 3) {
            finding(again.where, "the window does not close");
            if (ui::Form* f = formOf(p))
                f->SetModalResult(ui::mrCancel);
            p->hide();
        } else if (!closeWindow(again))
            finding(again.where, "the window does not close");
        std::erase_if(walking_, [&](const QPointer<QWidget>& w) { return !w || w == p; });
        // One window per tick: the lists may have changed during the close, so the next tick
        // starts from fresh ones.
        return;
    }
    QWidget* next = nullptr;
    static int ticks = 0;
    // With the environment variable set, every hundredth tick prints what the poll sees, which is
    // at least 1.5 seconds apart at 15 ms a tick.
    if (std::getenv("VELMORA_CRAWL_DEBUG") && ++ticks % 100 == 0) {
        QWidget* m = QApplication::activeModalWidget();
        auto in = [m](const std::vector<QPointer<QWidget>>& v) {
            return std::any_of(v.begin(), v.end(), [m](const QPointer<QWidget>& p) { return p == m; });
        };
        std::fprintf(stderr, "poll: modal %s \"%s\" candidate %d ignored %d walking %d handled %d\n",
                     m ? m->metaObject()->className() : "-", m ? m->windowTitle().toUtf8().constData() : "",
                     m ? int(isCandidate(m)) : -1, int(isIgnored(m)), int(in(walking_)), int(in(handled_)));
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                std::fprintf(stderr, "  top %s \"%s\" type %x candidate %d\n", t->metaObject()->className(),
                             t->windowTitle().toUtf8().constData(), unsigned(t->windowType()), int(isCandidate(t)));
    }
    // While a modal window is active no other window can take input. If it is not a candidate
    // itself, nothing is walked on this tick.
    if (QWidget* m = QApplication::activeModalWidget())
        next = isCandidate(m) ? m : nullptr;
    else
        for (QWidget* t : QApplication::topLevelWidgets())
            if (isCandidate(t)) {
                next = t;
                break;
            }
    if (next)
        walkNew(next);
}

void Crawler::walkNew(QWidget* w)
{
    // Entered before anything that processes events, or a nested poll would start a second walk of
    // the same window.
    walking_.push_back(w);
    QPointer<QWidget> guard(w);
    if (answerStartup)
        setContext("start / \"" + s(w->windowTitle()) + "\"");
    // When the hook returns true it has dealt with the window itself, and the ordinary walk is
    // left out.
    if (answerStartup && answerStartup(w)) {
        std::erase_if(walking_, [w](const QPointer<QWidget>& p) { return !p || p == w; });
        if (guard)
            handled_.push_back(guard);
        return;
    }
    const bool full = depth_ < 4;
    // The road is the innermost window or menu entry being walked, or the entry given to
    // openFrom() when none is.
    walk(w, stack_.empty() ? where_ : stack_.back(), true);
    (void)full;
    std::erase_if(walking_, [w](const QPointer<QWidget>& p) { return !p || p == w; });
    // A window that survived its walk is remembered, so the poll does not take it for a new one.
    // The guard is null if it was deleted meanwhile.
    if (guard)
        handled_.push_back(guard);
}

// A modal form given its result closes when its loop next looks, after the walk returns.
bool Crawler::isOpen(QWidget* w)
{
    // A modal form with a result already set counts as closed although it is still visible. For a
    // form that is not modal the result is not looked at.
    if (!w || !w->isVisible())
        return false;
    ui::Form* f = formOf(w);
    return !(f && f->Modal() && f->ModalResult() != ui::mrNone);
}

bool Crawler::alive(Window& win) const { return isOpen(win.w); }

// Handles one window from start to end: names it by its road, looks for the program-error box,
// runs a prepared step if there is one, walks the controls or just checks the texts, closes it
// when asked and prints a summary. stack_ and depth_ are raised at the start and lowered at the
// end, so there must be no early return in between.
void Crawler::walk(QWidget* w, const std::string& road, bool close)
{
    // Read before setContext() replaces it: this is the step that made the window appear, quoted
    // in the error-box finding.
    const std::string step = lastStep_;
    Window win;
    win.w = w;
    const std::string caption = s(w->windowTitle());
    const std::string kind = s(w->objectName());
    win.where = road + " / \"" + caption + "\"";
    stack_.push_back(win.where);
    ++depth_;
    setContext(win.where);

    // The program-error box, whatever road led to it.
    std::string texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w))
            texts += plain(l->text()) + " ";
    // The box is recognised by its form name, by its caption as a message dialog, or by its text
    // in any window.
    if (kind == "fmError" || (kind == "MessageDlg" && caption == "Błąd !") ||
        texts.find("Błąd podczas wykonywania programu") != std::string::npos)
        finding(win.where, "the program-error box: " + texts.substr(0, 600) + " (on: " +
                               step + ")");

    const bool message = kind == "MessageDlg" || qobject_cast<QDialog*>(w) != nullptr;
    const bool selected = only.empty() || win.where.find(only) != std::string::npos;
    // The insert stands last on purpose: it marks the kind and caption as walked, and
    // short-circuiting keeps it from running when another condition fails. A window met first at
    // depth 5 is therefore still walked in full when it turns up later at depth 2.
    const bool full = close && !message && depth_ <= 4 && selected && walkedKinds_.insert(kind + caption).second;
    // Steps prepared for a form name run before the controls are used, and also for windows that
    // get no full walk.
    if (auto p = prepare.find(kind); p != prepare.end() && alive(win)) {
        setContext(win.where + ": " + p->second.what);
        p->second.fn(w);
        settle();
        std::printf("  %s\n", p->second.what.c_str());
    }
    // Messages, windows seen before, unselected ones and those nested too deep have just their
    // texts checked.
    if (full)
        walkControls(win);
    else
        checkTexts(win);

    std::string how = "left open";
    if (close) {
        // A button pressed during the walk may have closed the window already; that is accepted
        // and closeWindow() is not called.
        const bool wasAlive = alive(win);
        how = !wasAlive ? "closed by the walk" : closeWindow(win) ? "closed" : "did not close";
    }
    std::printf("window %s [%s]: %s%s\n", win.where.c_str(), kind.c_str(),
                full ? "" : (message ? "message, " : "seen before or not selected, "), how.c_str());
    if (full)
        std::printf("  tab stops %d, edits %d, combos %d (%d picks), ticks %d, cells %d, tabs %d, buttons %d%s\n",
                    win.tabStops, win.edits, win.combos, win.items, win.boxes, win.cells, win.tabs, win.buttons,
                    win.skipped.empty() ? "" : ", left to Escape or skipped:");
    if (message && !texts.empty())
        std::printf("  says: %s\n", texts.substr(0, 400).c_str());
    for (const std::string& sk : win.skipped)
        std::printf("    %s\n", sk.c_str());
    std::fflush(stdout);
    --depth_;
    stack_.pop_back();
}

// Looks for English words in the texts the window shows now. Texts on hidden tab pages are passed
// over, which is why walkControls() calls this again after each tab click.
void Crawler::checkTexts(Window& win)
{
    if (!alive(win))
        return;
    QWidget* w = win.w;
    auto check = [&](const std::string& text, QWidget* where) {
        // The system's own texts that are English words.
        for (const char* own : {"Back"})
            if (text == own)
                return;
        const std::string word = englishWord(text);
        if (!word.empty())
            finding(win.where, "English text \"" + text + "\" in " + nameOf(where));
    };
    check(s(w->windowTitle()), w);
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // Child widgets can be windows of their own, such as dialogs or menus; they are left out
        // here.
        if (!c->isVisibleTo(w) || c->window() != w)
            continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            check(plain(l->text()), c);
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            check(plain(b->text()), c);
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            check(plain(g->title()), c);
        else if (auto* t = qobject_cast<QTabBar*>(c)) {
            // Tabs, header sections and menu titles are painted by their bar and are no child
            // widgets, so they are read one by one.
            for (int i = 0; i < t->count(); ++i)
                check(plain(t->tabText(i)), c);
        } else if (auto* h = qobject_cast<QHeaderView*>(c)) {
            if (h->orientation() == Qt::Horizontal && h->model())
                for (int i = 0; i < h->model()->columnCount(); ++i)
                    check(plain(h->model()->headerData(i, Qt::Horizontal).toString()), c);
        } else if (auto* bar = qobject_cast<QMenuBar*>(c)) {
            for (QAction* a : bar->actions())
                check(plain(a->text()), c);
        } else if (auto* e = qobject_cast<QLineEdit*>(c))
            check(plain(e->placeholderText()), c);
    }
}

// Presses Tab and then Shift+Tab through the window and reports a control that holds on to the
// focus. Controls with a focus proxy are not counted, since the proxy receives the focus in their
// place.
void Crawler::tabThrough(Window& win)
{
    if (!alive(win))
        return;
    std::vector<QPointer<QWidget>> stops;
    for (QWidget* c : win.w->findChildren<QWidget*>())
        if (c->window() == win.w && c->isVisibleTo(win.w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) &&
            !c->focusProxy())
            stops.push_back(c);
    win.tabStops = int(stops.size());
    if (stops.size() < 2)
        return;
    for (bool back : {false, true}) {
        // One press more than there are stops, to come round past the start: 5 stops give 6
        // presses in each direction.
        for (std::size_t i = 0; i < stops.size() + 1 && alive(win); ++i) {
            QWidget* f = QApplication::focusWidget();
            // When the focus is nowhere or in another window, the key goes to the window itself.
            if (!f || f->window() != win.w)
                f = win.w;
            QPointer<QWidget> before(f);
            // This sum grows when the key press led to another window being walked. The focus may
            // then stand still for that reason, and the check below lets it pass.
            const std::size_t shown = handled_.size() + walkedKinds_.size();
            setContext(win.where + ": " + (back ? "Shift+Tab" : "Tab") + " from " + nameOf(f));
            QTest::keyClick(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            settle(1);
            if (std::getenv("VELMORA_CRAWL_DEBUG"))
                std::fprintf(stderr, "%s: %s -> %s\n", back ? "Shift+Tab" : "Tab", nameOf(before).c_str(),
                             nameOf(QApplication::focusWidget()).c_str());
            // Grids and texts take Tab; a list (a check list) does not.
            const bool takesTab = (qobject_cast<QAbstractItemView*>(f) && !qobject_cast<QListView*>(f)) ||
                                  qobject_cast<QTextEdit*>(f) || qobject_cast<QPlainTextEdit*>(f);
            if (before && f != win.w && QApplication::focusWidget() == f && !takesTab &&
                shown == handled_.size() + walkedKinds_.size())
                finding(win.where, std::string(back ? "Shift+Tab" : "Tab") + " does not leave " + nameOf(f));
        }
    }
}

// Uses all controls of the window: first those visible at the start, then those that appear behind
// each tab, and last its own menu. The work is done by pass, which can be repeated because
// win.done remembers what has been collected.
void Crawler::walkControls(Window& win)
{
    checkTexts(win);
    tabThrough(win);
    auto pass = [&] {
        if (!alive(win))
            return;
        // The controls are sorted into lists before any is touched, because using one can create
        // or delete others; the guarded pointers show which have gone. Buttons come last, as they
        // are the likeliest to open or close something.
        std::vector<QPointer<QWidget>> edits, combos, boxes, views, buttons;
        for (QWidget* c : win.w->findChildren<QWidget*>()) {
            if (c->window() != win.w || !c->isVisibleTo(win.w) || !c->isEnabled() || win.done.count(c))
                continue;
            QWidget* parent = c->parentWidget();
            if (auto* e = qobject_cast<QLineEdit*>(c)) {
                // The line edit inside a combo is typed into when the combo is editable. The combo
                // itself still goes to the list of combos.
                auto* combo = qobject_cast<QComboBox*>(parent);
                if (!e->isReadOnly() && (!combo || combo->isEditable()))
                    edits.push_back(c);
            } else if (auto* t = qobject_cast<QTextEdit*>(c); t && !t->isReadOnly())
                edits.push_back(c);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(c); p && !p->isReadOnly())
                edits.push_back(c);
            else if (qobject_cast<QComboBox*>(c))
                combos.push_back(c);
            else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))
                boxes.push_back(c);
            else if (qobject_cast<QAbstractItemView*>(c))
                views.push_back(c);
            else if (qobject_cast<QAbstractButton*>(c) && !qobject_cast<QAbstractSpinBox*>(parent) &&
                     !qobject_cast<QComboBox*>(parent) && !qobject_cast<QTabBar*>(parent) &&
                     !qobject_cast<QScrollBar*>(parent))
                buttons.push_back(c);
            // Also marks controls that fit no list, and read-only fields; if one becomes editable
            // later it is not tried again.
            win.done.insert(c);
        }
        // Typing, choosing and ticking never end a window: a window that goes meanwhile is a finding.
        auto closedBy = [&] {
            // lastStep_ starts with the window's road and ": ", so cutting where.size() + 2
            // characters leaves just the step. The min keeps substr() in range when the text is
            // shorter.
            if (!alive(win))
                finding(win.where, "the window closed on: " + lastStep_.substr(std::min(lastStep_.size(), win.where.size() + 2)));
        };
        for (auto& e : edits)
            if (e && alive(win)) {
                typeInto(win, e);
                closedBy();
            }
        for (auto& c : combos)
            if (c && alive(win)) {
                pickItems(win, c);
                closedBy();
            }
        for (auto& b : boxes)
            if (b && alive(win)) {
                toggle(win, b);
                closedBy();
            }
        // No closedBy() after cells and buttons: a window may rightly close on those.
        for (auto& v : views)
            if (v && alive(win))
                clickCells(win, v);
        for (auto& b : buttons)
            if (b && alive(win))
                press(win, b);
    };
    pass();
    // Pages: each tab shown by a click on it, its controls walked.
    std::vector<QPointer<QTabBar>> bars;
    if (alive(win))
        for (QTabBar* t : win.w->findChildren<QTabBar*>())
            if (t->window() == win.w && t->isVisibleTo(win.w))
                bars.push_back(t);
    for (auto& t : bars)
        for (int i = 0; t && alive(win) && i < t->count(); ++i) {
            if (!t->isTabEnabled(i) || !t->isVisible())
                continue;
            setContext(win.where + ": tab \"" + plain(t->tabText(i)) + "\"");
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
            settle();
            ++win.tabs;
            checkTexts(win);
            pass();
        }
    // A window at depth 3 may still run its menu, because what it opens lies at depth 4, the last
    // that gets a full walk.
    if (alive(win) && win.w->findChild<QMenuBar*>() && depth_ <= 3)
        walkMenus(win.w, win.where, {});
}

// Types the samples into a field one after another and leaves it by Tab after each, so that the
// checks made on leaving run too. Finally the original text is typed back.
void Crawler::typeInto(Window& win, QWidget* e)
{
    QPointer<QWidget> p(e);
    ++win.edits;
    auto* line = qobject_cast<QLineEdit*>(e);
    const QString original = line ? line->text() : QString();
    const bool plainText = !line;
    // Returns false when the field or the window can no longer be used, which ends the series of
    // samples.
    auto enter = [&](const QString& text) {
        if (!p || !alive(win) || !p->isVisible() || !p->isEnabled())
            return false;
        setContext(win.where + ": typing \"" + s(text) + "\" into " + nameOf(p));
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(std::min(8, p->width() / 2), p->height() / 2));
        settle(1);
        if (!p || !alive(win))
            return false;
        // The click may have put the focus on another widget, such as an inner editor, so the keys
        // go where the focus now is within this window.
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == win.w
                              ? QApplication::focusWidget()
                              : p.data();
        // Selecting all makes the typing replace the old text. An empty text has nothing to type,
        // so the selection is deleted instead.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            typeText(target, text);
        settle(1);
        if (!alive(win))
            return false;
        QWidget* f = QApplication::focusWidget();
        // In a multi-line text Tab may be taken as input, so it is left out there.
        if (f && f->window() == win.w && !plainText)
            QTest::keyClick(f, Qt::Key_Tab);
        settle();
        return true;
    };
    if (plainText) {
        // Multi-line fields get one sample and do not get their old text back.
        enter(QString::fromUtf8(kSamples[3]));
        return;
    }
    for (const char* sample : kSamples)
        if (!enter(QString::fromUtf8(sample)))
            return;
    enter(original);
}

// Chooses items first by mouse and then by keys, so win.items counts both ways: a combo with 5
// items gives up to 10 picks. An item's handler may rebuild or delete the combo or close the
// window, hence the tests after each settle().
void Crawler::pickItems(Window& win, QWidget* c)
{
    QPointer<QComboBox> combo(qobject_cast<QComboBox*>(c));
    ++win.combos;
    // Long lists are tried on their first eight items.
    const int count = std::min(combo->count(), 8);
    const int original = combo->currentIndex();
    // By mouse: the list opened with a click on the control, the item clicked in it.
    for (int i = 0; i < count && combo && alive(win); ++i) {
        setContext(win.where + ": item " + std::to_string(i) + " of " + nameOf(combo) + " by mouse");
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() / 2, combo->height() / 2));
        settle(1);
        if (!combo || !alive(win))
            return;
        QAbstractItemView* view = combo->view();
        // If the list does not open, the mouse part ends here and the keys are still tried.
        if (!view || !listOpen(combo))
            break;
        const QModelIndex idx = view->model()->index(i, combo->modelColumn(), view->rootIndex());
        view->scrollTo(idx);
        const QPoint at = view->visualRect(idx).center();
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
        // A list left open would take the next click, so it is closed first, and the context
        // records that this was needed.
        if (combo && listOpen(combo)) {
            setContext(win.where + ": Escape to the list of " + nameOf(combo) + " left open by the click on item " +
                       std::to_string(i));
            QTest::keyClick(view, Qt::Key_Escape);
        }
        ++win.items;
        settle();
    }
    // By keys: the list opened with Alt+Down, the item reached with the arrows and Return.
    for (int i = 0; i < count && combo && alive(win); ++i) {
        setContext(win.where + ": item " + std::to_string(i) + " of " + nameOf(combo) + " by keys");
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        settle(1);
        if (!combo || !alive(win))
            return;
        QAbstractItemView* view = combo->view();
        if (!view || !listOpen(combo))
            break;
        // Home gives a known start whatever was selected: item 3 is then Home and three times
        // Down.
        QTest::keyClick(view, Qt::Key_Home);
        for (int k = 0; k < i; ++k)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        settle();
        if (combo && listOpen(combo))
            QTest::keyClick(view, Qt::Key_Escape);
        ++win.items;
        settle();
    }
    // The arrows on the closed control, back to the first choice.
    if (combo && alive(win) && count > 1) {
        setContext(win.where + ": arrows on " + nameOf(combo));
        QTest::keyClick(combo, Qt::Key_Up);
        settle();
        if (combo && alive(win))
            QTest::keyClick(combo, Qt::Key_Down);
        settle();
    }
    // The first choice is restored by keys when it lies among the items tried; one further down
    // the list is not.
    if (combo && alive(win) && original >= 0 && original < count && combo->currentIndex() != original) {
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        settle(1);
        if (combo && combo->view()->isVisible()) {
            QTest::keyClick(combo->view(), Qt::Key_Home);
            for (int k = 0; k < original; ++k)
                QTest::keyClick(combo->view(), Qt::Key_Down);
            QTest::keyClick(combo->view(), Qt::Key_Return);
        }
        settle();
    }
}

void Crawler::toggle(Window& win, QWidget* b)
{
    QPointer<QAbstractButton> box(qobject_cast<QAbstractButton*>(b));
    ++win.boxes;
    setContext(win.where + ": clicking " + nameOf(box));
    const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
    // The radio button chosen among the direct siblings before the click. It is clicked again at
    // the end, because a radio button cannot be switched off by itself.
    QAbstractButton* previous = nullptr;
    if (radio && b->parentWidget())
        for (QRadioButton* r : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (r->isChecked())
                previous = r;
    QPointer<QAbstractButton> back(previous);
    // Clicks where the mark is, 7 pixels from the left, or in the middle of a box narrower than
    // that allows. The centre of a wide box may be empty space.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(std::min(7, box->width() / 2), box->height() / 2));
    settle();
    if (!alive(win))
        return;
    // The second change comes from the keyboard, which tests Space and also puts a two-state box
    // back as it was.
    if (!radio && box) {
        setContext(win.where + ": Space on " + nameOf(box));
        QTest::keyClick(box, Qt::Key_Space);
        settle();
    } else if (back && back != box) {
        QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(std::min(7, back->width() / 2), back->height() / 2));
        settle();
    }
}

// Clicks at most 4 rows of 16 columns, 64 cells. View, model and size are read again for each
// cell, because a click may reload the data or close the window.
void Crawler::clickCells(Window& win, QWidget* v)
{
    QPointer<QAbstractItemView> view(qobject_cast<QAbstractItemView*>(v));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 16; ++c) {
            if (!view || !alive(win) || !view->isVisible() || !view->model())
                return;
            QAbstractItemModel* m = view->model();
            if (r >= m->rowCount(view->rootIndex()) || c >= m->columnCount(view->rootIndex()))
                continue;
            const QModelIndex idx = m->index(r, c, view->rootIndex());
            view->scrollTo(idx);
            const QRect rect = view->visualRect(idx);
            // A cell without an area, as in a hidden column, cannot be clicked.
            if (rect.isEmpty())
                continue;
            setContext(win.where + ": clicking cell " + std::to_string(r) + "," + std::to_string(c) + " of " +
                       nameOf(view));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            ++win.cells;
            settle(1);
        }
    settle();
}

void Crawler::press(Window& win, QWidget* b)
{
    QPointer<QAbstractButton> button(qobject_cast<QAbstractButton*>(b));
    std::string why;
    // Closing buttons are listed in the summary and not pressed; closeWindow() ends the window
    // later.
    if (closesWindow(button, why)) {
        win.skipped.push_back("\"" + why + "\" (closes the window)");
        return;
    }
    // Without text, tool tip and icon there is nothing to tell a person what the button does.
    if (button->text().isEmpty() && button->toolTip().isEmpty() && button->icon().isNull())
        return;
    const std::string caption = s(win.w->windowTitle());
    // The caption must match exactly. An entry with an empty button name bars all buttons of that
    // window; otherwise the name is compared with the button's text and its object name.
    for (const Unsafe& u : unsafe)
        if (caption == u.window && (u.button.empty() || plain(button->text()) == u.button ||
                                    s(button->objectName()) == u.button)) {
            win.skipped.push_back("\"" + plain(button->text()) + "\" (" + u.reason + ")");
            return;
        }
    ++win.buttons;
    setContext(win.where + ": pressing \"" + plain(button->text()) + "\" " + nameOf(button));
    // If this opens a modal window, the click returns after that window has closed; the poll walks
    // it in the meantime.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
}

// Tries to close the window as a person would, from the mildest means on: Escape to open popups,
// Escape to the window, an answer to a question, and the close box. True means that one of them
// worked. False means a finding was recorded and the window was cancelled or hidden by force.
bool Crawler::closeWindow(Window& win)
{
    setContext(win.where + ": Escape");
    // A question with "Nie" is answered so (its Escape would keep what it asks about open).
    bool hasNo = false;
    if (win.w->objectName() == QLatin1String("MessageDlg"))
        for (QAbstractButton* b : win.w->findChildren<QAbstractButton*>())
            hasNo = hasNo || plain(b->text()) == "Nie";
    // Menus, lists and calendars the walk left open take the first Escapes, as they take a
    // person's: the top one closes first.
    for (int i = 0; i < 4 && alive(win); ++i) {
        QWidget* pop = QApplication::activePopupWidget();
        if (!pop)
            break;
        setContext(win.where + ": Escape to the open " + nameOf(pop));
        QTest::keyClick(pop->focusWidget() ? pop->focusWidget() : pop, Qt::Key_Escape);
        settle();
        if (std::getenv("VELMORA_CRAWL_DEBUG"))
            std::fprintf(stderr, "Escape to the open %s: window %s\n", nameOf(pop).c_str(), alive(win) ? "open" : "closed");
    }
    // A window whose Escape moves the focus (the posting window steps back a field with it)
    // keeps it for itself.
    // The keys go to the window's focus widget (offscreen, a closed popup leaves the
    // application's focus on its hidden widget).
    auto focusIn = [&]() -> QWidget* {
        QWidget* f = QApplication::focusWidget();
        if (f && f->window() == win.w && f->isVisible())
            return f;
        f = win.w->focusWidget();
        return f && f->isVisible() ? f : win.w.data();
    };
    std::string ownEscape;
    // Up to two Escapes, since the first may be used up by an editor or a list. For a question
    // with "Nie" they are left out.
    for (int i = 0; i < 2 && alive(win) && !hasNo; ++i) {
        QWidget* f = focusIn();
        QPointer<QWidget> before(f);
        setContext(win.where + ": Escape");
        QTest::keyClick(f, Qt::Key_Escape);
        settle();
        QWidget* now = alive(win) ? focusIn() : nullptr;
        if (std::getenv("VELMORA_CRAWL_DEBUG"))
            std::fprintf(stderr, "Escape: %s -> %s\n", nameOf(before).c_str(), nameOf(now).c_str());
        // The window is still open but the focus went to another of its controls, so Escape has a
        // meaning of its own there.
        if (alive(win) && before && before != win.w && now && now != before && now->window() == win.w)
            ownEscape = nameOf(before) + " to " + nameOf(now);
    }
    if (!alive(win))
        return true;
    // A question without a cancel button: the answer that changes nothing.
    if (formOf(win.w) && win.w->objectName() == QLatin1String("MessageDlg") && alive(win)) {
        // The answers are tried in this order, so "Nie" is chosen before "OK" where both exist.
        // After the first one that works, alive() stops the rest.
        for (const char* answer : {"Nie", "Anuluj", "OK", "Zamknij"})
            for (QAbstractButton* b : win.w->findChildren<QAbstractButton*>())
                if (alive(win) && b->isVisibleTo(win.w) && plain(b->text()) == answer) {
                    setContext(win.where + ": answering \"" + answer + "\"");
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                    settle();
                }
        if (!alive(win))
            return true;
    }
    // A disabled cancel button (a row being edited) does not answer Escape.
    bool hasCancel = false;
    for (QAbstractButton* b : win.w->findChildren<QAbstractButton*>())
        if (b->window() == win.w && b->isVisibleTo(win.w) && b->isEnabled() && isCloseText(plain(b->text())))
            hasCancel = true;
    // The form's own cancel button counts even when its caption is not among the closing ones.
    if (ui::Form* f = formOf(win.w); f && f->CancelButton())
        hasCancel = true;
    // The finding is made when the window offers a way to cancel, yet Escape neither closed it nor
    // moved its focus.
    if (hasCancel && !ownEscape.empty())
        std::printf("  Escape is the window's own: it moved the focus from %s\n", ownEscape.c_str());
    else if (hasCancel)
        finding(win.where, "Escape does not close the window (it has a cancel or close button)");
    // The title bar's close box.
    setContext(win.where + ": the close box");
    // close() can still be refused by the window, so the result is looked at after the events have
    // run.
    win.w->close();
    settle();
    if (!alive(win))
        return true;
    finding(win.where, "the window does not close");
    if (ui::Form* f = formOf(win.w))
        f->SetModalResult(ui::mrCancel);
    // A modal form gets the chance to leave its loop by the cancel result before it is hidden.
    settle();
    if (alive(win))
        win.w->hide();
    return false;
}

// Runs one entry of the crawl under the watchdog. Modal windows are walked by the poll while
// open() is still running; windows that open() leaves behind are walked afterwards, at most eight
// of them. The alarm is switched off at the end, so the time between entries is not counted.
void Crawler::openFrom(const std::string& where, const std::function<void()>& open)
{
    std::printf("\n== %s\n", where.c_str());
    std::fflush(stdout);
    // Windows found while no walk is running take this as the start of their road.
    where_ = where;
    setContext(where);
    arm(kEntrySeconds);
    open();
    settle();
    // Windows it opened without waiting for them, still open.
    for (int i = 0; i < 8; ++i) {
        QWidget* next = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (isCandidate(t)) {
                next = t;
                break;
            }
        if (!next)
            break;
        walkNew(next);
        settle();
    }
    ::alarm(0);
}

// Runs the entries of a window's menu bar. They are gathered first, with their paths, and
// triggered afterwards, since an entry may rebuild the menus. The guarded pointers tell when an
// action has gone.
void Crawler::walkMenus(QWidget* window, const std::string& where, const std::vector<Skip>& skip)
{
    QMenuBar* bar = window->findChild<QMenuBar*>();
    if (!bar)
        return;
    std::vector<std::pair<QPointer<QAction>, std::string>> entries;
    std::function<void(QAction*, const std::string&)> visit = [&](QAction* a, const std::string& path) {
        if (!a->isVisible() || a->isSeparator())
            return;
        // The part after a tab is the shortcut: "Otwórz\tCtrl+O" is kept as "Otwórz".
        const std::string text = plain(a->text().section(QLatin1Char('\t'), 0, 0));
        const std::string p = path.empty() ? text : path + " > " + text;
        // A submenu is not an entry itself; its name joins the path, as in "Plik > Otwórz".
        if (QMenu* m = a->menu()) {
            for (QAction* sub : m->actions())
                visit(sub, p);
            return;
        }
        entries.emplace_back(a, p);
    };
    for (QAction* a : bar->actions())
        visit(a, "");
    for (auto& [a, path] : entries) {
        // Once an action or the window has gone, the gathered list no longer fits the program, so
        // the rest is dropped.
        if (!a || !window->isVisible())
            return;
        const std::string full = where + " / " + path;
        // A skip text matches anywhere in the path, so the name of a menu bars all its entries.
        auto sk = std::find_if(skip.begin(), skip.end(), [&](const Skip& k) { return path.find(k.text) != std::string::npos; });
        if (sk != skip.end()) {
            std::printf("\n== %s: skipped (%s)\n", full.c_str(), sk->reason.c_str());
            continue;
        }
        if (!a->isEnabled()) {
            std::printf("\n== %s: disabled\n", full.c_str());
            continue;
        }
        // The filter applies at the top level. Inside a window's walk its menu runs whole, as the
        // window was already selected.
        if (!only.empty() && full.find(only) == std::string::npos && depth_ == 0)
            continue;
        QPointer<QAction> act = a;
        if (depth_ == 0)
            openFrom(full, [act] {
                if (act)
                    act->trigger();
            });
        else {
            // A window's own menu, inside its walk: the windows it opens are walked as they appear.
            std::printf("  menu %s\n", path.c_str());
            // Pushed so that windows opened here carry this entry in their road. No new alarm is
            // armed: the time counts against the outer entry.
            stack_.push_back(full);
            setContext(full);
            act->trigger();
            settle();
            stack_.pop_back();
        }
    }
}

}  // namespace crawler
