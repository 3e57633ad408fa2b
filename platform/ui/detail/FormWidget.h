#pragma once
// The top-level widget behind a form: routes the close box and activation to the form.
#include <QWidget>

namespace ui {
class Form;
class Control;
namespace detail {

class FormWidget : public QWidget {
public:
    explicit FormWidget(Form* form);
    void detach() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    Form* form_;
};

// Lays out aligned children of the control and of everything inside it.
void realignTree(Control& c);

// Grows a form loaded from a description so that its content fits (captions uncut).
void fitContents(Form& form);
bool describedForm(const Form& form);

}  // namespace detail
}  // namespace ui
