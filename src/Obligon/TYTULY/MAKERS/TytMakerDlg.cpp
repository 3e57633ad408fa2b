#include "Obligon/TYTULY/MAKERS/TytMakers.h"

#include "Obligon/TYTULY/GUI/TTytWyk.h"
#include "Obligon/TYTULY/GUI/TTytWykSzcz.h"
#include "Obligon/TYTULY/TytCounter.h"
#include "Obligon/TYTULY/TytEditor.h"
#include "Obligon/TYTULY/Tytul.h"
#include "Obligon/TYTULY/TytulMan.h"
#include "ui/Button.h"

TytMaker::TytMaker() : dialog_(std::make_unique<TTytWyk>())
{
    dialog_->m_PrintBB->OnClick = [this](ui::Component*) { onPrint(); };
}

TytMaker::~TytMaker() = default;

void TytMaker::make(Tytul& tytul)
{
    TytulMakerFactory::instance().get("TytMakerSilent")->make(tytul);
    if (dialog_->execute(tytul) != 1)
        return;  // the values stay reserved for the next title
    dialog_->writeTytul(tytul);
    tytul.setStatus("D");
    TytulMan::instance().save(tytul);
}

void TytMaker::onPrint()
{
    Tytul t;
    dialog_->writeTytul(t);
    t.setStatus("D");
    TytEditor::instance().setTytul(t);
    TytEditor::instance().edit();
}

TytMakerDetail::TytMakerDetail() : dialog_(std::make_unique<TTytWykSzcz>())
{
    dialog_->m_PrintBB->OnClick = [this](ui::Component*) { onPrint(); };
}

TytMakerDetail::~TytMakerDetail() = default;

void TytMakerDetail::make(Tytul& tytul)
{
    TytulMakerFactory::instance().get("TytMakerSilent")->make(tytul);
    if (dialog_->execute(tytul) != 1) {
        TytCounter::instance().cancel();
        return;
    }
    dialog_->writeTytul(tytul);
    TytulMan::instance().save(tytul);
}

void TytMakerDetail::onPrint()
{
    Tytul t;
    dialog_->writeTytul(t);
    TytEditor::instance().setTytul(t);
    TytEditor::instance().edit();
}

