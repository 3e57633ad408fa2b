#include "swm/forms/TSWMFrmQueryBuilder.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilder);

namespace swm {

TSWMFrmQueryBuilder::TSWMFrmQueryBuilder(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(bbSeek, "bbSeek")
        .handler("bbSeekClick", this, &TSWMFrmQueryBuilder::bbSeekClick)
        .handler("onKeyPress", this, &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilder, b);
}

TSWMFrmQueryBuilder::~TSWMFrmQueryBuilder()
{
    if (ownsHandler_)
        delete handler_;
}

void TSWMFrmQueryBuilder::setEventHandler(FrameQueryBuilderEvent* handler, bool owns)
{
    if (ownsHandler_ && handler_ != handler)
        delete handler_;
    handler_ = handler;
    ownsHandler_ = owns;
}

std::string TSWMFrmQueryBuilder::paramName(const std::string& column, bool withColon)
{
    const std::size_t dot = column.find('.');
    const std::string name = core::UpperCase(dot == std::string::npos ? column : column.substr(dot + 1));
    return withColon ? ":" + name : name;
}

std::string TSWMFrmQueryBuilder::quoted(const std::string& text) { return "'" + text + "'"; }

void TSWMFrmQueryBuilder::addTextPredicate(mng::Query& query, const std::string& column, int maxLen, bool upper,
                                           const std::string& text)
{
    std::string value = core::Trim(upper ? core::AnsiUpperCase(text) : text);
    if (value.empty())
        return;
    const std::string param = paramName(column, false);
    const std::string expression = upper ? "upper(" + column + ")" : column;
    if (maxLen > 0 && core::charLength(value) >= static_cast<std::size_t>(maxLen))
    {
        value = core::charLeft(value, maxLen);
        query.addWhere(new mng::ComparePredicate(expression, ":" + param));
    }
    else
    {
        if (value.back() != '%')
            value += '%';
        query.addWhere(new mng::LikePredicate(expression, ":" + param));
    }
    mng::ManagerDB::instance().man().setParamValue(mng::fkString, &query.paramByName(param), core::Variant(value));
}

void TSWMFrmQueryBuilder::bbSeekClick(ui::Component*)
{
    mng::Query query = buildQuery();
    if (handler_)
        handler_->search(query);
}

void TSWMFrmQueryBuilder::onKeyPress(ui::Component* sender, char32_t& key)
{
    if (key != 13)
        return;
    key = 0;
    if (ui::Form* form = ParentForm())
        form->SelectNext(dynamic_cast<ui::Control*>(sender));
}

}  // namespace swm
