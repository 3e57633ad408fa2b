#pragma once
// Test hook for everything modal: forms shown with ShowModal, message boxes and dialogs.
// A test queues answers; each modal showing takes the next one, and the hook records what
// was shown. A modal showing without an answer fails the test at once instead of waiting.
// Only an installed hook changes how modal showings behave: without one a program runs as
// on a screen, whatever the platform plugin.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ui {

class Form;

struct ModalRecord {
    std::string formName;   // "MessageDlg" for message boxes
    std::string caption;
    std::string text;       // the message of a message box or the file dialog's filter
    int style = 0;          // the message box style word
    int result = 0;         // what the showing returned
};

class ModalHook {
public:
    using AnswerFn = std::function<void(Form& form)>;
    using Failure = std::function<void(const std::string& message)>;

    // One hook at a time; hooks nest (the newest answers). Without a failure reporter an
    // unanswered showing prints the reason and aborts the test program.
    explicit ModalHook(Failure onFailure = {});
    ~ModalHook();
    ModalHook(const ModalHook&) = delete;
    ModalHook& operator=(const ModalHook&) = delete;

    // The answer gets the shown form (find controls by name, type, click); it must leave
    // the form closed, with a modal result.
    void Answer(AnswerFn fn);
    // Closes the next modal showing with this result (a message box button, mrOk, ...).
    void AnswerResult(int modalResult);
    // Answers the next file or folder dialog with this path ("" = cancelled).
    void AnswerPath(const std::string& path);

    const std::vector<ModalRecord>& Shown() const { return shown_; }
    std::size_t Pending() const { return answers_.size(); }

    static ModalHook* current();

    // Internal, for the layer's modal code.
    struct Turn {
        bool answered = false;
        AnswerFn fn;
        std::string path;
        std::size_t record = 0;
    };
    Turn begin(const ModalRecord& rec);
    void finish(std::size_t record, int result);
    void fail(const std::string& message);

private:
    struct Entry {
        AnswerFn fn;
        std::string path;
        bool isPath = false;
    };
    std::deque<Entry> answers_;
    std::vector<ModalRecord> shown_;
    Failure onFailure_;
    ModalHook* previous_;
};

}  // namespace ui
