#pragma once
// Registers new fees: the fee form shown modally, each save numbered, stored, offered as
// a printout and (reduced edition, cash payments) put into the cash desk's queue.
#include <functional>
#include <memory>
#include <string>

#include "core/DateTime.h"

class NowaVmModel;
class T_NowaVmFRM;
namespace nms {
class Podmiot;
}
namespace ptr {
class Pattern;
}
namespace ui {
class Component;
}

class NowaVmCtrl {
public:
    explicit NowaVmCtrl(bool reducedEdition = false);
    ~NowaVmCtrl();
    NowaVmCtrl(const NowaVmCtrl&) = delete;
    NowaVmCtrl& operator=(const NowaVmCtrl&) = delete;

    void run();
    void prepare();
    // Registers the fee once; true when its row was stored.
    bool save();
    void saveMany();
    void choosePayer();
    bool printDocument(const std::string& templateName, const std::string& question);
    // The fee's values bound and the confirmation's macros registered on this kind's template.
    ptr::Pattern& buildMacros();
    // The template object of this controller kind.
    static ptr::Pattern& pattern();
    void writeCashQueue();

    T_NowaVmFRM& form() { return *form_; }
    int lastLp() const { return lp_; }
    int lastNumber() const { return number_; }

    // The payer chosen in the entity register (empty when cancelled).
    static std::function<nms::Podmiot()> selectPayer;
    // Reduced edition: whether cash fees go to the cash desk's queue, and its folder
    // (ending with a path separator); read at every save.
    struct QueueSettings {
        bool on = false;
        std::string folder;
    };
    static std::function<QueueSettings()> queueSettings;

private:
    void onSave(ui::Component*);
    void onSaveMany(ui::Component*);
    void onChoosePayer(ui::Component*);
    // Form values into the fee's record (dates, amounts, operator, kind name).
    bool takeValues();

    bool reduced_;
    core::TDateTime data_ = 0;
    core::TDateTime dataDok_ = 0;
    int lp_ = 0;
    int number_ = 0;
    std::unique_ptr<T_NowaVmFRM> form_;
    std::unique_ptr<NowaVmModel> model_;
};
