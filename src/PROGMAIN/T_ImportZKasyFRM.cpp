#include "T_ImportZKasyFRM.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "ImportWycModel.h"
#include "ImportZKasyModel.h"
#include "TPARAMS.h"
#include "T_ImportWycFRM.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "core/Process.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"

VELMORA_FORM(T_ImportZKasyFRM);

namespace {

std::string importDateText(core::TDateTime d)
{
    int y = 0, m = 0, day = 0;
    core::DecodeDate(d, y, m, day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, day);
    return buf;
}

std::string errorText(const std::exception& e)
{
    if (auto* c = dynamic_cast<const core::Exception*>(&e)) return c->message();
    return e.what();
}

}  // namespace

T_ImportZKasyFRM::T_ImportZKasyFRM(ui::Component* owner, bool reducedEdition)
    : T_FGRID(owner), reduced_(reducedEdition), kinds_(std::make_unique<mng::StreamDB>())
{
    ui::FormBinder b;
    b.member(cbSprawdzNIP, "cbSprawdzNIP")
        .member(mePostep, "mePostep")
        .member(lbCnt, "lbCnt")
        .member(lbOpisWyboru, "lbOpisWyboru")
        .member(gbParametry, "gbParametry")
        .member(rbRazem, "rbRazem")
        .member(rbKasa, "rbKasa")
        .member(rbInkaso, "rbInkaso")
        .member(rbWyciag, "rbWyciag")
        .member(cdWyborDaty, "cdWyborDaty")
        .member(edDataZKolejki, "edDataZKolejki")
        .member(cbFiltrOpisu, "cbFiltrOpisu")
        .member(edTekstOpisu, "edTekstOpisu")
        .member(cbIdOplaty, "cbIdOplaty")
        .member(cbRodzaje, "cbRodzaje")
        .member(cbZapisDaty, "cbZapisDaty")
        .member(edNowaData, "edNowaData")
        .member(edDataDok, "edDataDok")
        .member(btPrzerwij, "btPrzerwij")
        .member(btRejestruj, "btRejestruj")
        .member(btDopiszWyciag, "btDopiszWyciag")
        .member(Button1, "Button1")
        .member(pmObslugaKolejki, "pmObslugaKolejki")
        .member(miZarejestrujOplate, "miZarejestrujOplate")
        .member(miUsunJedno, "miUsunJedno")
        .member(miUsunWszystkie, "miUsunWszystkie")
        .handler("FormActivate", this, &T_ImportZKasyFRM::FormActivate)
        .handler("btRejestrujClick", this, &T_ImportZKasyFRM::btRejestrujClick)
        .handler("btPrzerwijClick", this, &T_ImportZKasyFRM::btPrzerwijClick)
        .handler("miZarejestrujOplateClick", this, &T_ImportZKasyFRM::miZarejestrujOplateClick)
        .handler("miUsunJednoClick", this, &T_ImportZKasyFRM::miUsunJednoClick)
        .handler("miUsunWszystkieClick", this, &T_ImportZKasyFRM::miUsunWszystkieClick)
        .handler("btDopiszWyciagClick", this, &T_ImportZKasyFRM::btDopiszWyciagClick)
        .handler("Button1Click", this, &T_ImportZKasyFRM::Button1Click)
        .handler("rbRazemClick", this, &T_ImportZKasyFRM::rbRazemClick)
        .handler("cdWyborDatyClick", this, &T_ImportZKasyFRM::cdWyborDatyClick)
        .handler("edDataZKolejkiExit", this, &T_ImportZKasyFRM::edDataZKolejkiExit)
        .handler("cbFiltrOpisuClick", this, &T_ImportZKasyFRM::cbFiltrOpisuClick)
        .handler("edTekstOpisuExit", this, &T_ImportZKasyFRM::edTekstOpisuExit)
        .handler("cbIdOplatyClick", this, &T_ImportZKasyFRM::cbIdOplatyClick)
        .handler("cbRodzajeChange", this, &T_ImportZKasyFRM::cbRodzajeChange)
        .handler("cbZapisDatyClick", this, &T_ImportZKasyFRM::cbZapisDatyClick);
    ui::LoadForm(*this, velmora_forms::T_ImportZKasyFRM, b);
    setViewOnly(true);
    dgrData->SetPopupMenu(pmObslugaKolejki);
    dgrData->AddColumn("DATA", "DATA", 80);
    dgrData->AddColumn("NAZWA", "NAZWA", 220);
    dgrData->AddColumn("KWOTA", "KWOTA", 90).SetAlignment(ui::Alignment::Right);
    dgrData->AddColumn("OPIS", "OPIS", 200);
    dgrData->AddColumn("NUMERDOK", "DOKUMENT", 110);
    dgrData->AddColumn("ID_OPLATY", "ID", 40).SetAlignment(ui::Alignment::Right);
    dgrData->AddColumn("ADRES", "ADRES", 220);
    dgrData->AddColumn("NIP", "NIP", 100).Visible = false;
    dgrData->ColumnsChanged();
    m_Query.SetName("m_Query");
    m_CountQ.SetName("m_CountQ");
    // The fields are made anew at every opening (a refresh, a run's reopening): each one
    // takes the money format again.
    m_Query.AfterOpen = [](data::DataSet& q) {
        for (const char* amount : {"KWOTA", "ODSETKI"})
            if (data::Field* f = q.FindField(amount)) f->SetDisplayFormat("###,###,##0.00");
    };
    TPARAMS& p = Parametry();
    p.read();
    model_ = std::make_unique<ImportZKasyModel>(p.SciezkaBazyDanych);
}

T_ImportZKasyFRM::~T_ImportZKasyFRM()
{
    dgrData->SetDataSource(nullptr);
}

void T_ImportZKasyFRM::FormActivate(ui::Component*)
{
    if (activated_) return;
    activated_ = true;
    cdWyborDaty->SetChecked(false);
    cbZapisDaty->SetChecked(false);
    cbFiltrOpisu->SetChecked(false);
    cbIdOplaty->SetChecked(false);
    rbRazem->SetChecked(true);
    edDataZKolejki->SetEnabled(false);
    edNowaData->SetEnabled(false);
    edDataDok->SetEnabled(false);
    edTekstOpisu->SetEnabled(false);
    cbRodzaje->SetEnabled(false);
    Button1Click(nullptr);
    loadFeeKinds();
    if (!core::FileExists(model_->queuePath()) && offerNewQueue()) {
        try {
            model_->createQueue();
        } catch (const std::exception& e) {
            mng::showError("Nie utworzono kolejki " + model_->queuePath() + ":\n" + errorText(e), "Błąd");
        }
    }
    if (core::FileExists(model_->queuePath())) {
        ui::CursorGuard hourglass;
        openQueue(0);
        SetCaption("Rejestrowanie opłat z systemu TORV: " + model_->queuePath());
        m_DS.SetDataSet(&m_Query);
        dgrData->SetDataSource(&m_DS);
        if (!m_Query.IsEmpty()) {
            const core::TDateTime d = m_Query.FieldByName("DATA").AsDateTime();
            edDataZKolejki->SetDate(d);
            edNowaData->SetDate(d);
            edDataDok->SetDate(d);
        }
        const std::string note = model_->incompleteQueueNote(lockTimeout_);
        if (!note.empty()) mng::showWarning(note, "Uwaga");
    } else {
        SetModalResult(ui::mrOk);
    }
    mePostep->SetVisible(false);
}

bool T_ImportZKasyFRM::offerNewQueue()
{
    const std::string missing = "Nie znaleziono kolejki z TORV:\n\r" + model_->queuePath();
    const std::string where = "Folder kolejki ustawia się w oknie \"Ustawienia programu\" (menu \"Konfiguracja\"), "
                              "pole \"Folder kolejki systemu kasowego\".";
    if (!model_->folderExists()) {
        mng::showError(missing + "\n\nFolder nie istnieje. " + where, "Uwaga");
        return false;
    }
    return mng::showQuestion(missing + "\n\nUtworzyć pustą kolejkę w tym folderze?\n(" + where + ")", "Pytanie") == 6;
}

void T_ImportZKasyFRM::loadFeeKinds()
{
    cbRodzaje->ClearItems();
    kinds_->close();
    kinds_->openSQL("SELECT * FROM VM_SLOW", -1);
    data::DataSet& ds = kinds_->dataSet();
    kindIds_.clear();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        kindIds_.insert(ds.FieldByName("ID_OPLATY").AsInteger());
        cbRodzaje->AddItem(std::to_string(ds.FieldByName("ID_OPLATY").AsInteger()) + " : " +
                           ds.FieldByName("NAZ_OPLATY").AsString());
    }
}

void T_ImportZKasyFRM::cbRodzajeChange(ui::Component*)
{
    const std::string t = cbRodzaje->Caption();
    try {
        kind_ = std::stoi(t.substr(0, t.find(' ')));
    } catch (const std::exception&) {
        kind_ = 0;
    }
    describeSelection();
}

std::string T_ImportZKasyFRM::buildFilter(core::TDateTime date)
{
    const ImportZKasyModel::Origin origin = rbWyciag->Checked()  ? ImportZKasyModel::kWyciag
                                            : rbInkaso->Checked() ? ImportZKasyModel::kInkaso
                                            : rbKasa->Checked()   ? ImportZKasyModel::kKasa
                                                                  : ImportZKasyModel::kRazem;
    return ImportZKasyModel::buildFilter(date, cbFiltrOpisu->Checked(), edTekstOpisu->Caption(), origin);
}

void T_ImportZKasyFRM::setFilterParams(dbf::Query& q)
{
    if (data::Param* p = q.Params().FindParam("OPIS"))
        p->SetAsString(ImportZKasyModel::descriptionPattern(edTekstOpisu->Caption()));
}

void T_ImportZKasyFRM::openQueue(core::TDateTime date)
{
    selected_ = 0;
    filter_ = buildFilter(date);
    const std::string table = core::QuotedStr(model_->queuePath());
    const core::TDateTime countedAt = core::Now();
    m_CountQ.Close();
    m_CountQ.SetSQL("SELECT COUNT(*) AS TOT FROM " + table + filter_);
    setFilterParams(m_CountQ);
    m_CountQ.Open();
    selected_ = m_CountQ.FieldByName("TOT").AsInteger();
    m_CountQ.Close();
    if (selected_ == 0 && filter_.empty()) {
        // Nothing remembered can still be in an empty queue.
        model_->forgetUpTo(countedAt);
        renewEmptyQueue();
    }
    describeSelection();
    m_Query.Close();
    m_Query.SetSQL("SELECT * FROM " + table + filter_);
    setFilterParams(m_Query);
    m_Query.SetCachedUpdates(true);
    m_Query.Open();
    m_Query.Last();
}

void T_ImportZKasyFRM::renewEmptyQueue()
{
    m_Query.Close();
    try {
        model_->renewQueue();
    } catch (const std::exception& e) {
        mng::showWarning("Nie udało się odnowić pustej kolejki " + model_->queuePath() + " ze wzorca " +
                             model_->templatePath() + ":\n" + errorText(e) + "\n\nKolejka pozostała bez zmian.",
                         "Uwaga");
    }
}

void T_ImportZKasyFRM::describeSelection()
{
    std::string t = "Wybrano dane (" + std::to_string(selected_) + " ksg.):";
    if (cdWyborDaty->Checked()) t += " z datą operacji " + importDateText(edDataZKolejki->Date()) + ", ";
    if (cbFiltrOpisu->Checked()) t += " z opisem zawierającym tekst '" + edTekstOpisu->Caption() + "', ";
    if (cbZapisDaty->Checked())
        t += " opłaty zostaną zapisane do rejestru z datą " + importDateText(edNowaData->Date()) + ", ";
    if (cbIdOplaty->Checked()) t += " wybrany rodzaj dla zapisywanych opłat: " + cbRodzaje->Caption();
    lbOpisWyboru->SetCaption(mng::literalCaption(t));
}

core::TDateTime T_ImportZKasyFRM::selectionDate() const
{
    return cdWyborDaty->Checked() ? static_cast<core::TDateTime>(static_cast<long long>(edDataZKolejki->Date())) : 0;
}

void T_ImportZKasyFRM::rbRazemClick(ui::Component*)
{
    if (activated_) openQueue(selectionDate());
}

void T_ImportZKasyFRM::edTekstOpisuExit(ui::Component*) { openQueue(selectionDate()); }

void T_ImportZKasyFRM::edDataZKolejkiExit(ui::Component*)
{
    openQueue(static_cast<core::TDateTime>(static_cast<long long>(edDataZKolejki->Date())));
}

void T_ImportZKasyFRM::cdWyborDatyClick(ui::Component*) { edDataZKolejki->SetEnabled(cdWyborDaty->Checked()); }

void T_ImportZKasyFRM::cbIdOplatyClick(ui::Component*) { cbRodzaje->SetEnabled(cbIdOplaty->Checked()); }

void T_ImportZKasyFRM::cbFiltrOpisuClick(ui::Component*)
{
    edTekstOpisu->SetEnabled(cbFiltrOpisu->Checked());
    if (!cbFiltrOpisu->Checked()) edTekstOpisu->SetCaption({});
}

void T_ImportZKasyFRM::cbZapisDatyClick(ui::Component*)
{
    edNowaData->SetEnabled(cbZapisDaty->Checked());
    edDataDok->SetEnabled(cbZapisDaty->Checked());
    describeSelection();
}

void T_ImportZKasyFRM::skipRecord(int64_t index)
{
    for (m_Query.First(); !m_Query.Eof(); m_Query.Next())
        if (m_Query.RecordIndex() == index) {
            m_Query.Next();
            return;
        }
}

void T_ImportZKasyFRM::removeRegistered(int rememberedId, const std::string& nazwa, const std::string& adres)
{
    const int64_t index = m_Query.RecordIndex();
    try {
        // The current row, also the last one (after opening the queue stands on it at its end).
        if (!m_Query.IsEmpty()) m_Query.Delete();
        m_Query.ApplyUpdates();
    } catch (const std::exception&) {
        m_Query.CancelUpdates();
        tried_.insert(index);
        skipRecord(index);
        mng::showWarning("Błąd usuwania zapisu z kolejki - zablokowana baza?\n\n" + nazwa + ",\n" + adres, "Błąd");
        return;
    }
    model_->forget(rememberedId);
    try {
        m_Query.Refresh();
    } catch (const std::exception&) {
    }
}

bool T_ImportZKasyFRM::registerCurrent()
{
    const ImportZKasyModel::Row row = ImportZKasyModel::Row::read(m_Query);
    const int64_t index = m_Query.RecordIndex();
    if (const int remembered = model_->findRemembered(row)) {
        // Its fee is in the register already: the row only leaves the queue.
        if (model_->inBatch()) {
            pending_.push_back({index, remembered, row.nazwa, row.adres, false, {}});
            m_Query.Delete();
        } else {
            removeRegistered(remembered, row.nazwa, row.adres);
        }
        return false;
    }
    // A fee of a kind the dictionary lacks would be in no list of the register.
    const int kind = cbIdOplaty->Checked() ? kind_ : row.hasIdOplaty ? row.idOplaty : 0;
    if ((!cbIdOplaty->Checked() && !row.hasIdOplaty) || !kindIds_.count(kind)) {
        ++missingKinds_[cbIdOplaty->Checked() || row.hasIdOplaty ? std::optional<int>(kind) : std::nullopt];
        tried_.insert(index);
        m_Query.Next();
        return false;
    }
    const ImportZKasyModel::Payer payer = model_->findPayer(row, cbSprawdzNIP->Checked());
    const int lp = model_->newLp();
    if (session_ == 0) session_ = lp;
    ImportZKasyModel::Options o;
    o.ownDate = cbZapisDaty->Checked();
    o.nowaData = static_cast<core::TDateTime>(static_cast<long long>(edNowaData->Date()));
    o.dataDok = static_cast<core::TDateTime>(static_cast<long long>(edDataDok->Date()));
    o.ownKind = cbIdOplaty->Checked();
    o.kind = kind_;
    int remembered = 0;
    try {
        remembered = model_->registerFee(row, payer, lp, session_, o);
    } catch (const std::exception&) {
        tried_.insert(index);
        mng::showWarning("Niepoprawne dane w kolejce, pominięto księgowanie: \n\n" + payer.nazwa + ",\n" + payer.adres,
                         "Błędne dane");
        m_Query.Next();
        return false;
    }
    // The fee is stored (in a run: with its batch) with its row remembered: a row that
    // cannot leave the queue now is only deleted by a later run.
    if (model_->inBatch()) {
        pending_.push_back({index, remembered, payer.nazwa, payer.adres, true, row.kwota});
        m_Query.Delete();
    } else {
        removeRegistered(remembered, payer.nazwa, payer.adres);
    }
    return true;
}

void T_ImportZKasyFRM::finishBatch()
{
    if (!model_->inBatch()) return;
    std::vector<Pending> batch;
    batch.swap(pending_);
    try {
        model_->commitBatch();
    } catch (...) {
        // Nothing of the batch is stored: its rows stay in the queue, tried once.
        m_Query.CancelUpdates();
        for (const Pending& p : batch) {
            tried_.insert(p.index);
            if (p.counted) {
                --runCount_;
                runTotal_ -= p.kwota;
            }
        }
        m_Query.First();
        throw;
    }
    try {
        m_Query.ApplyUpdates();
    } catch (const std::exception&) {
        // Stored and remembered: a later run only deletes these rows.
        m_Query.CancelUpdates();
        for (const Pending& p : batch) tried_.insert(p.index);
        m_Query.First();
        for (const Pending& p : batch)
            mng::showWarning("Błąd usuwania zapisu z kolejki - zablokowana baza?\n\n" + p.nazwa + ",\n" + p.adres,
                             "Błąd");
        return;
    }
    std::vector<int> ids;
    for (const Pending& p : batch) ids.push_back(p.remembered);
    model_->forget(ids);
}

bool T_ImportZKasyFRM::stopAsked() const { return stop_ || ui::Application::instance().Terminated(); }

void T_ImportZKasyFRM::btPrzerwijClick(ui::Component*) { stop_ = true; }

void T_ImportZKasyFRM::setRunning(bool running)
{
    running_ = running;
    // Only "Przerwij" takes the operator's clicks while a run processes window messages.
    btPrzerwij->SetEnabled(running);
    btPrzerwij->SetVisible(running);
    for (ui::Control* c : std::initializer_list<ui::Control*>{btRejestruj, btDopiszWyciag, gbParametry, cbSprawdzNIP,
                                                              dgrData, bbWrite})
        if (c) c->SetEnabled(!running);
}

void T_ImportZKasyFRM::loadKindIds()
{
    kindIds_.clear();
    missingKinds_.clear();
    mng::QueryDB q;
    for (q.openSQL("SELECT ID_OPLATY FROM VM_SLOW"); !q.isEof(); q.next())
        kindIds_.insert(q.fieldByName("ID_OPLATY").AsInteger());
    q.close();
}

void T_ImportZKasyFRM::reportMissingKinds()
{
    if (missingKinds_.empty()) return;
    int rows = 0;
    std::string kinds;
    for (const auto& [kind, count] : missingKinds_) {
        rows += count;
        kinds += (kinds.empty() ? "" : ", ") + (kind ? std::to_string(*kind) : std::string("(brak rodzaju)"));
    }
    missingKinds_.clear();
    mng::showWarning("Nie zarejestrowano " + std::to_string(rows) + " " +
                         ImportWycModel::countForm(std::size_t(rows), "zapisu", "zapisów", "zapisów") +
                         " kolejki: rodzaju opłaty " + kinds +
                         " nie ma w słowniku rodzajów opłat. " +
                         ImportWycModel::countForm(std::size_t(rows), "Zapis pozostał", "Zapisy pozostały",
                                                   "Zapisy pozostały") +
                         " w kolejce.\n\n"
                         "Opłaty z wyciągów bankowych otrzymują rodzaj z ustawienia \"Kod dla wyciągów\" "
                         "(Konfiguracja - Ustawienia programu); rodzaj rejestrowanych opłat można też wybrać "
                         "w polu \"Rodzaj opłaty\".",
                     "Uwaga");
}

void T_ImportZKasyFRM::btRejestrujClick(ui::Component*)
{
    if (running_) return;
    using clock = std::chrono::steady_clock;
    ui::Application& app = ui::Application::instance();
    mePostep->SetMax(m_Query.Active() ? m_Query.RecordCount() : 0);
    mePostep->SetPosition(0);
    mePostep->SetVisible(true);
    runCount_ = 0;
    runTotal_ = core::Currency();
    session_ = 0;
    lbCnt->SetCaption({});
    tried_.clear();
    pending_.clear();
    stop_ = false;
    model_->loadRemembered();
    loadKindIds();
    if (!m_Query.Active()) openQueue(0);
    setRunning(true);
    std::exception_ptr error;
    try {
        // The fees go to the register in batches of one transaction each, a batch as many
        // rows as the run has done before it (the first rows one by one, as a short run
        // has them), up to 256 rows or half a second.
        // Window messages (and with them "Przerwij" and a termination signal) are handled
        // between two rows every 50 ms; a stop ends the run after the rows done so far.
        int position = 0, sinceReopen = 0, batchSize = 1;
        clock::time_point messages = clock::now();
        m_Query.First();
        while (!m_Query.Eof() && !stopAsked()) {
            model_->beginBatch();
            const clock::time_point started = clock::now();
            int inBatch = 0;
            try {
                while (!m_Query.Eof() && inBatch < batchSize && clock::now() - started < std::chrono::milliseconds(500)) {
                    if (tried_.count(m_Query.RecordIndex())) {
                        m_Query.Next();
                        continue;
                    }
                    const core::Currency amount = m_Query.FieldByName("KWOTA").AsCurrency();
                    if (registerCurrent()) {
                        ++runCount_;
                        runTotal_ += amount;
                    }
                    ++inBatch;
                    mePostep->SetPosition(++position);
                    lbCnt->SetCaption(std::to_string(position));
                    if (clock::now() - messages >= std::chrono::milliseconds(50)) {
                        app.ProcessMessages();
                        messages = clock::now();
                    }
                    if (stopAsked()) break;
                }
            } catch (...) {
                // The rows registered before the error are stored with their batch.
                finishBatch();
                throw;
            }
            finishBatch();
            batchSize = std::clamp(position, 1, 256);
            sinceReopen += inBatch;
            if (sinceReopen >= 100 && !stopAsked()) {
                m_Query.Close();
                m_Query.Open();
                sinceReopen = 0;
            }
        }
    } catch (...) {
        // The run ends at this row; the error is reported after the run's result.
        error = std::current_exception();
        model_->rollbackBatch();
    }
    setRunning(false);
    const bool stopped = stopAsked() && !m_Query.Eof();
    if (!app.Terminated()) {
        reportMissingKinds();
        std::string text = "Zarejestrowano " + std::to_string(runCount_) + " opłat na łączną kwotę " +
                           core::FormatCurr("###,###,##0.00", runTotal_) + " zł.";
        if (stopped) text += "\nRejestrowanie przerwano: pozostałe zapisy zostały w kolejce.";
        const std::string note = model_->incompleteQueueNote(lockTimeout_);
        if (!note.empty()) text += "\n\n" + note;
        mng::showInfo(text, "Rezultat");
        m_Query.Close();
        openQueue(0);
    }
    mePostep->SetVisible(false);
    if (error) std::rethrow_exception(error);
}

void T_ImportZKasyFRM::miZarejestrujOplateClick(ui::Component*)
{
    if (!m_Query.Active() || m_Query.IsEmpty()) return;
    model_->loadRemembered();
    loadKindIds();
    registerCurrent();
    reportMissingKinds();
    // One fewer when the row left the queue; a row refused stays counted.
    selected_ = m_Query.Active() ? m_Query.RecordCount() : 0;
    describeSelection();
}

void T_ImportZKasyFRM::miUsunJednoClick(ui::Component*)
{
    if (mng::showQuestion("Usunąć wybrane księgowanie ?", "Pytanie") != 6) return;
    if (m_Query.Active() && !m_Query.IsEmpty() && !m_Query.Eof()) {
        m_Query.Delete();
        m_Query.ApplyUpdates();
    }
    --selected_;
    describeSelection();
}

void T_ImportZKasyFRM::miUsunWszystkieClick(ui::Component*)
{
    if (mng::showQuestion("Usunąć WSZYSTKIE WYBRANE księgowania ?", "Pytanie") != 6) return;
    if (m_Query.Active()) {
        int deleted = 0;
        m_Query.First();
        while (!m_Query.Eof()) {
            m_Query.Delete();
            m_Query.ApplyUpdates();
            if (++deleted % 101 == 0) {
                m_Query.Close();
                m_Query.Open();
            }
        }
    }
    selected_ = 0;
    describeSelection();
}

void T_ImportZKasyFRM::btDopiszWyciagClick(ui::Component*)
{
    // The statement's rows go into a dataset of their own over the queue and are written
    // together, once, as soon as they are read: a write that fails leaves none of them
    // behind, neither in the file nor pending for a later write.
    dbf::Table rows("m_Wyciag");
    rows.SetTableName(model_->queuePath());
    rows.SetCachedUpdates(true);
    rows.SetLockTimeout(lockTimeout_);
    rows.Open();
    {
        auto w = std::make_unique<T_ImportWycFRM>(nullptr, reduced_);
        w->setDataSet(&rows);
        w->writeRows = [&rows] { rows.ApplyUpdates(); };
        w->dropRows = [&rows] { rows.CancelUpdates(); };
        w->ShowModal();
    }
    rows.CancelUpdates();
    rows.Close();
    if (m_Query.Active()) m_Query.Close();
    openQueue(0);
}

void T_ImportZKasyFRM::setLockTimeout(int ms)
{
    lockTimeout_ = ms;
    m_Query.SetLockTimeout(ms);
}

void T_ImportZKasyFRM::Button1Click(ui::Component*)
{
    const std::string program = model_->programPath();
    if (!core::FileExists(program)) return;
    if (m_Query.Active()) m_Query.Close();
    // The queue's path goes to the program as one argument, never through a command line.
    core::StartProcess(core::nativePath(program), {model_->queuePath()}, {}, core::ShowMode::MinimizedNoActivate);
}
