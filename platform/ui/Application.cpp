#include "ui/Application.h"

#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/Exception.h"
#include "core/TerminationSignals.h"
#include "data/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <clocale>
#include <set>
#include <utility>
#include <unistd.h>

namespace ui {

namespace {

// A closed query's statement kept prepared for its re-open is let go once it has been idle.
void releaseIdleStatements()
{
    static QPointer<QTimer> timer;
    if (timer)
        return;
    timer = new QTimer(qApp);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] {
        const auto next = data::ReleaseIdleStatements();
        if (next.count() > 0 && timer)
            timer->start(next);
    });
    data::SetStatementKeptHook([] {
        if (timer && !timer->isActive())
            timer->start(data::kStatementIdle);
    });
}

}  // namespace

void Application::Initialize(int& argc, char** argv)
{
    if (!qApp)
        new QApplication(argc, argv);  // lives as long as the program
    // The application object sets the C library's locale from the environment; numbers keep
    // the C form, as the embedded database engine in this process reads and writes them.
    std::setlocale(LC_NUMERIC, "C");
    detail::ensureRouter();
    releaseIdleStatements();
}

Application& Application::instance()
{
    // Never destroyed: forms it owns must not outlive the window system at exit.
    static Application* app = new Application;
    return *app;
}

Application::Application() : Component(nullptr) {}

void Application::SetTitle(const std::string& title)
{
    title_ = title;
    if (qApp)
        QApplication::setApplicationDisplayName(QString::fromUtf8(title.c_str()));
}

int Application::Run()
{
    terminated_ = signal_ != 0;
    if (mainForm_ && !terminated_)
        mainForm_->Show();
    int rc = 0;
    if (!terminated_)
        rc = QApplication::exec();
    while (!Components().empty())
        delete Components().back();
    if (signal_ == 0)
        return rc;
    // Ended on a signal: the windows are closed, the clean-up runs once.
    if (auto cleanUp = std::exchange(onSignal_, nullptr))
    {
        try
        {
            cleanUp(signal_);
        }
        catch (...)
        {
            // Ending the program goes on whatever the clean-up raised.
        }
    }
    return 0;
}

void Application::Terminate()
{
    terminated_ = true;
    QCoreApplication::exit(0);
}

void Application::WatchTerminationSignals(std::function<void(int)> onSignal)
{
    const int fd = core::watchTerminationSignals();
    onSignal_ = std::move(onSignal);
    static QSocketNotifier* notifier = nullptr;
    delete notifier;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, fd] {
        unsigned char sig = 0;
        if (::read(fd, &sig, 1) != 1)
            return;
        signal_ = sig;
        Terminate();
    });
}

void Application::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::Sleep(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds)
    {
        const int left = int(milliseconds - t.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(1, left));
        QThread::msleep(std::min(10, std::max(1, left)));
    }
}

void Application::SetHint(const std::string& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    if (OnHint)
        OnHint(this);
}

static std::string describe(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "Nieznany błąd";
    }
}

void Application::HandleException(Component* sender, std::exception_ptr error)
{
    if (!error)
        return;
    // An abort is a stop already explained to the user: nothing more to show.
    try
    {
        std::rethrow_exception(error);
    }
    catch (const core::Exception& e)
    {
        if (e.className() == "EAbort")
            return;
    }
    catch (...)
    {
    }
    if (OnException)
    {
        try
        {
            OnException(sender, error);
            return;
        }
        catch (...)
        {
            error = std::current_exception();  // the handler itself failed: show that
        }
    }
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    try
    {
        MessageBox(describe(error), "Błąd !", MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
    }
    showing = false;
}

void Application::HandleException(Component* sender)
{
    HandleException(sender, std::current_exception());
}

void Application::setActiveForm(Form* form)
{
    if (form == activeForm_)
        return;
    Form* old = activeForm_;
    activeForm_ = form;
    if (old && old->OnDeactivate)
        detail::guarded(old, [&] { old->OnDeactivate(old); });
    if (form && form->OnActivate)
        detail::guarded(form, [&] { form->OnActivate(form); });
}

void Application::formDestroyed(Form* form)
{
    if (activeForm_ == form)
        activeForm_ = nullptr;
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

namespace {
std::set<std::string>& busyKeys()
{
    static std::set<std::string> keys;
    return keys;
}
}  // namespace

BusyGuard::BusyGuard(std::string key) : key_(std::move(key))
{
    acquired_ = busyKeys().insert(key_).second;
}

BusyGuard::~BusyGuard()
{
    if (acquired_)
        busyKeys().erase(key_);
}

bool BusyGuard::IsBusy(const std::string& key) { return busyKeys().count(key) > 0; }

}  // namespace ui
