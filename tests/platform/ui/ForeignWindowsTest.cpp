// Qt's own dialogs over a form (the folder dialog): their keys are theirs, not the form's.
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/UserInput.h"
#include "ui/detail/ControlImpl.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <gtest/gtest.h>

using namespace ui;

namespace {

void keyTo(QWidget* target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Escape ? "\x1b" : "\r");
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Escape ? "\x1b" : "\r");
    QApplication::sendEvent(target, &release);
}

void keyToModal(Qt::Key key)
{
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    keyTo(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
}

}  // namespace

TEST(ForeignWindows, EscapeAndReturnInAFolderDialogStayInTheDialog)
{
    struct Case {
        Qt::Key key;
        bool chosen;
    };
    for (const Case c : {Case{Qt::Key_Escape, false}, Case{Qt::Key_Return, true}}) {
        SCOPED_TRACE(c.key == Qt::Key_Escape ? "Escape" : "Return");
        Form f;
        int cancels = 0, defaults = 0;
        auto* cancel = new Button(&f, &f);
        cancel->Cancel = true;
        cancel->OnClick = [&](Component*) { ++cancels; };
        auto* ok = new Button(&f, &f);
        ok->Default = true;
        ok->OnClick = [&](Component*) { ++defaults; };
        f.Show();
        QTimer::singleShot(100, qApp, [&] { keyToModal(c.key); });
        // A dialog the key left open is closed, so that the test fails instead of waiting.
        QTimer::singleShot(3000, qApp, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        std::string folder = std::filesystem::temp_directory_path().string();
        EXPECT_EQ(SelectDirectory("Folder", folder), c.chosen);
        EXPECT_EQ(cancels, 0);
        EXPECT_EQ(defaults, 0);
        EXPECT_TRUE(f.IsVisibleWindow());
    }
}

// Escape and Return in a combo's open list close the list (Return taking the item there),
// never the form through its cancel or default button.
TEST(ForeignWindows, EscapeAndReturnInAnOpenComboListStayInTheList)
{
    struct Case {
        Qt::Key key;
        int index;  // the combo's item afterwards
    };
    for (const Case c : {Case{Qt::Key_Escape, 0}, Case{Qt::Key_Return, 1}}) {
        SCOPED_TRACE(c.key == Qt::Key_Escape ? "Escape" : "Return");
        Form f;
        int cancels = 0, defaults = 0;
        auto* cancel = new Button(&f, &f);
        cancel->Cancel = true;
        cancel->OnClick = [&](Component*) { ++cancels; };
        auto* ok = new Button(&f, &f);
        ok->Default = true;
        ok->OnClick = [&](Component*) { ++defaults; };
        auto* combo = new ComboBox(&f, &f);
        combo->SetStyle(ComboStyle::DropDownList);
        combo->SetItems({"pierwsza", "druga"});
        combo->SetItemIndex(0);
        f.Show();
        ClickMouse(*combo);
        auto* box = qobject_cast<QComboBox*>(detail::widgetOf(combo));
        ASSERT_NE(box, nullptr);
        QWidget* list = box->view();
        ASSERT_TRUE(list->isVisible());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
        keyTo(list, c.key);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(combo->ItemIndex(), c.index);
        EXPECT_EQ(cancels, 0);
        EXPECT_EQ(defaults, 0);
        EXPECT_TRUE(f.IsVisibleWindow());
    }
}
