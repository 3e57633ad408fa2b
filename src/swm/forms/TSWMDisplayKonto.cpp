#include "swm/forms/TSWMDisplayKonto.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "manager/Manager.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMDisplayKonto);

namespace swm {

namespace {

std::string replaceAllDisplayKonto(std::string text, const std::string& what, const std::string& with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos)
    {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
    return text;
}

}  // namespace

TSWMDisplayKonto::TSWMDisplayKonto(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(Panel1, "Panel1")
        .member(Panel2, "Panel2")
        .member(Panel3, "Panel3")
        .member(pcPages, "pcPages")
        .member(bbClose, "bbClose")
        .handler("FormKeyPress", this, &TSWMDisplayKonto::FormKeyPress)
        .handler("bbCloseClick", this, &TSWMDisplayKonto::bbCloseClick);
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKonto, b);
}

TSWMDisplayKonto::~TSWMDisplayKonto() = default;

void TSWMDisplayKonto::showKonto(const KontoID& konto)
{
    try
    {
        loadKonto(konto);
        ShowModal();
    }
    catch (...)
    {
        mng::Manager::getInstance().handleExceptionMsg("Błąd podczas wczytywania danych konta wymiarowego");
    }
}

void TSWMDisplayKonto::setMoneyFormat(data::DataSet& dataSet, const std::string& fields, const std::string& format)
{
    std::size_t from = 0;
    while (from <= fields.size())
    {
        std::size_t to = fields.find(';', from);
        if (to == std::string::npos)
            to = fields.size();
        const std::string name = core::Trim(fields.substr(from, to - from));
        if (!name.empty())
        {
            data::Field& f = dataSet.FieldByName(name);
            if (f.IsNumeric())
            {
                f.SetDisplayFormat(format);
                f.SetEditFormat(format);
            }
        }
        from = to + 1;
    }
}

std::string TSWMDisplayKonto::bindParams(const std::string& sql, const KontoID& konto)
{
    std::string text = replaceAllDisplayKonto(sql, ":ID_SYSTEMU", core::IntToStr(konto.getSysID().getID()));
    return replaceAllDisplayKonto(text, ":ID_KONTA_W", core::IntToStr(konto.getElementID()));
}

std::string TSWMDisplayKonto::captionStart(const std::string& sysTitle, const KontoID& konto)
{
    return "Podgląd konta z systemu " + sysTitle + " (id: " + core::IntToStr(konto.getElementID());
}

void TSWMDisplayKonto::FormKeyPress(ui::Component*, char32_t& key)
{
    if (key != 13)
        return;
    key = 0;
    SelectNext(ActiveControl());
}

void TSWMDisplayKonto::bbCloseClick(ui::Component*) { Close(); }

}  // namespace swm
