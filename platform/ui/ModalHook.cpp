/*
 * Holds a queue of prepared answers and a log of modal showings. begin() logs a showing and hands
 * over the oldest answer; finish() fills in the result under the index begin() gave. Hooks stack
 * through previous_, so they must be destroyed in reverse order of creation.
 */
#include "ui/ModalHook.h"

#include "ui/Form.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {
ModalHook* g_current = nullptr;
}

ModalHook::ModalHook(Failure onFailure) : onFailure_(std::move(onFailure)), previous_(g_current)
{
    g_current = this;
}

ModalHook::~ModalHook()
{
    g_current = previous_;
}

ModalHook* ModalHook::current() { return g_current; }

void ModalHook::Answer(ModalHook::AnswerFn fn)
{
    answers_.push_back(Entry{std::move(fn), {}, false});
}

void ModalHook::AnswerResult(int modalResult)
{
    answers_.push_back(Entry{[modalResult](Form& f) { f.SetModalResult(modalResult); }, {}, false});
}

void ModalHook::AnswerPath(const std::string& path)
{
    answers_.push_back(Entry{{}, path, true});
}

// The showing is logged even when no answer is left, and the turn then stays unanswered. It
// carries an index because push_back may move the records.
ModalHook::Turn ModalHook::begin(const ModalRecord& rec)
{
    shown_.push_back(rec);
    Turn t;
    t.record = shown_.size() - 1;
    if (answers_.empty())
        return t;
    Entry e = std::move(answers_.front());
    answers_.pop_front();
    t.answered = true;
    t.fn = std::move(e.fn);
    t.path = std::move(e.path);
    return t;
}

void ModalHook::finish(std::size_t record, int result)
{
    if (record < shown_.size())
        shown_[record].result = result;
}

void ModalHook::fail(const std::string& message)
{
    if (onFailure_)
        onFailure_(message);
    else
    {
        // A test that gave no reporter stops at the first unanswered showing.
        std::fprintf(stderr, "ui::ModalHook: %s\n", message.c_str());
        std::fflush(stderr);
        std::abort();
    }
}

}  // namespace ui
