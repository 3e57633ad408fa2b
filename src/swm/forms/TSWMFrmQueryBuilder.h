#pragma once
// A search frame: the upper pane of the account selection dialog. It holds the fields of
// one kind of search and a "Szukaj" button, and builds the SELECT that the dialog runs.
// Values typed by the operator always travel as bound parameters.
// Controls: TSWMFrmQueryBuilder.form.
#include <string>

#include "manager/db/Query.h"
#include "ui/Frame.h"

namespace ui {
class Button;
}

namespace swm {

class FrameQueryBuilderEvent {
public:
    virtual ~FrameQueryBuilderEvent() = default;
    virtual void search(const mng::Query& query) = 0;
};

class TSWMFrmQueryBuilder : public ui::Frame {
public:
    explicit TSWMFrmQueryBuilder(ui::Component* owner);
    ~TSWMFrmQueryBuilder() override;

    virtual void focusFirst() = 0;
    virtual void setSearchText(const std::string& text) = 0;
    virtual void showNotFound() = 0;
    virtual mng::Query buildQuery() = 0;

    // Deletes the current handler when owned, then takes the new one.
    void setEventHandler(FrameQueryBuilderEvent* handler, bool owns);
    FrameQueryBuilderEvent* eventHandler() const { return handler_; }

    // One condition for one field: equality when maxLen > 0 and the value is at least
    // that long (cut to maxLen), otherwise LIKE with a trailing '%'. Nothing for a blank
    // value. The value is bound as a varchar parameter named after the column.
    static void addTextPredicate(mng::Query& query, const std::string& column, int maxLen, bool upper,
                                 const std::string& text);
    // The column without its alias, in upper case; ":" before it when asked.
    static std::string paramName(const std::string& column, bool withColon);
    static std::string quoted(const std::string& text);

    // Builds the query and hands it to the handler.
    void bbSeekClick(ui::Component* sender);
    // Enter moves the focus to the next control of the form and is swallowed.
    void onKeyPress(ui::Component* sender, char32_t& key);

protected:
    ui::Button* bbSeek = nullptr;

private:
    FrameQueryBuilderEvent* handler_ = nullptr;
    bool ownsHandler_ = false;
};

}  // namespace swm
