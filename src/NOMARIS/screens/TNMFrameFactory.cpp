// The frame factories: which frame classes serve which person kind.
#include <memory>

#include "NOMARIS/screens/TNMFrameBase.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMFrameMlz.h"
#include "NOMARIS/screens/TNMFramePodmiot.h"
#include "NOMARIS/screens/TNMFramePrw.h"
#include "manager/config/VKException.h"

namespace nms {

namespace {

// Goes into both exceptions thrown in these factories, next to the method's name and __LINE__.
const char* kTNMFrameFactorySource = "source\\frames\\nm_frames_factory";

class FactoryFiz : public FactoryNM {
public:
    // The flag alone picks the class: true gives the short frame, false the full one. The full
    // class derives from the short one, so callers can treat both alike through TNMFrameBase.
    TNMFrameBase* createStandardFrame(ui::Component* owner, bool simple) override {
        if (simple) return new TNMFrameFizSimple(owner);
        return new TNMFrameFizExtend(owner);
    }
    TNMFramePodmiotBase* createSummaryFrame(ui::Component* owner) override { return new TNMFramePodmiotFiz(owner); }
    std::string getName() override { return "Osoba fizyczna"; }
};

class FactoryPrw : public FactoryNM {
public:
    TNMFrameBase* createStandardFrame(ui::Component* owner, bool simple) override {
        if (simple) return new TNMFramePrwSimple(owner);
        return new TNMFramePrwExtend(owner);
    }
    TNMFramePodmiotBase* createSummaryFrame(ui::Component* owner) override { return new TNMFramePodmiotPrw(owner); }
    std::string getName() override { return "Osoba prawna"; }
};

class FactoryMlz : public FactoryNM {
public:
    TNMFrameBase* createStandardFrame(ui::Component* owner, bool simple) override {
        if (simple) return new TNMFrameMlzSimple(owner);
        return new TNMFrameMlzExtend(owner);
    }
    TNMFramePodmiotBase* createSummaryFrame(ui::Component* owner) override { return new TNMFramePodmiotMlz(owner); }
    std::string getName() override { return "Małżeństwo"; }
};

// The one kind with a summary frame but no edit frame.
class FactoryGlw : public FactoryNM {
public:
    // Throws whatever the arguments are, so kind 'N' must be kept away from createFrame(); its
    // summary frame can still be had through FactoryNM::create('N').
    TNMFrameBase* createStandardFrame(ui::Component*, bool) override {
        throw mng::VKException("FactoryGlw: standardowa ramka do wyświetlania wspólnych danych osobowych nie istnieje",
                               kTNMFrameFactorySource, "FactoryGlw::createStandardFrame", __LINE__);
    }
    TNMFramePodmiotBase* createSummaryFrame(ui::Component* owner) override { return new TNMFramePodmiotGlw(owner); }
    std::string getName() override { return "Dane osobowe"; }
};

}  // namespace

// The caller owns the returned factory and must delete it. Letters are matched exactly: 'F' gives
// the natural person's factory, while 'f' or a blank ends in the exception, so the result is never
// null.
FactoryNM* FactoryNM::create(char kind) {
    switch (kind) {
        case 'F': return new FactoryFiz;
        case 'P': return new FactoryPrw;
        case 'M': return new FactoryMlz;
        case 'N': return new FactoryGlw;
        default:
            throw mng::VKException("FactoryNM: błąd podczas próby utworzenia obiektu - nieokreślony rodzaj osoby", kTNMFrameFactorySource,
                                   "FactoryNM::create", __LINE__);
    }
}

// The factory lives just for this call and is freed on return, also when createStandardFrame()
// throws for 'N'. The frame was given the owner and not the factory, so it can outlive it. With
// 'P' and simple false the result is a TNMFramePrwExtend.
TNMFrameBase* createFrame(char kind, ui::Component* owner, bool simple) {
    std::unique_ptr<FactoryNM> factory(FactoryNM::create(kind));
    return factory->createStandardFrame(owner, simple);
}

}  // namespace nms
