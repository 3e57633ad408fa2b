#include "ui/FileDialog.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QFileDialog>
#include <QStringList>

namespace ui {

using detail::qs;
using detail::ss;

namespace {
// "Desc|*.a;*.b|Desc2|*.*" -> Qt's "Desc (*.a *.b);;Desc2 (*)"
QString qtFilter(const std::string& filter)
{
    const QStringList parts = qs(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
    {
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        out << parts[i] + " (" + pattern + ")";
    }
    return out.join(QStringLiteral(";;"));
}

// The hook's answer, or false when the showing must not wait (and was reported).
bool hooked(const std::string& name, const std::string& caption, const std::string& text, std::string& path,
            bool& handled)
{
    ModalHook* hook = ModalHook::current();
    handled = false;
    if (!hook)
        return false;
    handled = true;
    ModalRecord rec;
    rec.formName = name;
    rec.caption = caption;
    rec.text = text;
    ModalHook::Turn t = hook->begin(rec);
    if (!t.answered)
    {
        hook->fail("okno wyboru pliku \"" + caption + "\" pokazane bez odpowiedzi testu");
        hook->finish(t.record, mrCancel);
        return false;
    }
    path = t.path;
    hook->finish(t.record, path.empty() ? mrCancel : mrOk);
    return !path.empty();
}

QWidget* activeWindow()
{
    Form* f = Application::instance().ActiveForm();
    return f ? detail::widgetOf(f) : nullptr;
}
}  // namespace

FileDialog::FileDialog(Component* owner, Kind kind) : Component(owner), kind_(kind) {}

bool FileDialog::Execute()
{
    const char* name = kind_ == Kind::Open ? "OpenDialog" : "SaveDialog";
    bool handled = false;
    std::string path;
    const bool ok = hooked(name, Title, Filter, path, handled);
    if (handled)
    {
        if (ok)
            FileName = path;
        return ok;
    }
    std::string dir = InitialDir;
    if (!FileName.empty())
        dir = FileName;
    QFileDialog::Options o;
    if (!(Options & ofOverwritePrompt))
        o |= QFileDialog::DontConfirmOverwrite;
    QString chosen = kind_ == Kind::Open
                         ? QFileDialog::getOpenFileName(activeWindow(), qs(Title), qs(dir), qtFilter(Filter), nullptr, o)
                         : QFileDialog::getSaveFileName(activeWindow(), qs(Title), qs(dir), qtFilter(Filter), nullptr, o);
    if (chosen.isEmpty())
        return false;
    if (kind_ == Kind::Save && !DefaultExt.empty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += '.' + qs(DefaultExt);
    FileName = ss(chosen);
    return true;
}

bool SelectDirectory(const std::string& caption, std::string& directory)
{
    bool handled = false;
    std::string path;
    const bool ok = hooked("SelectDirectory", caption, directory, path, handled);
    if (handled)
    {
        if (ok)
            directory = path;
        return ok;
    }
    const QString chosen = QFileDialog::getExistingDirectory(activeWindow(), qs(caption), qs(directory));
    if (chosen.isEmpty())
        return false;
    directory = ss(chosen);
    return true;
}

}  // namespace ui
