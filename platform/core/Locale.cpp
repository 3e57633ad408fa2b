/*
 * Supplies the formatting conventions in force for the calling thread: the innermost active
 * LocaleOverride, or else the shared Polish instance. An override saves the earlier pointer and
 * restores it on destruction, so overrides nest but must end in reverse order, on the thread that
 * made them.
 */
#include "core/Locale.h"

namespace core {

namespace {
thread_local const Locale* tCurrent = nullptr;
}

// Month lists start with January, day lists with Sunday.
Locale::Locale()
    : shortMonthNames{"sty", "lut", "mar", "kwi", "maj", "cze",
                      "lip", "sie", "wrz", "paź", "lis", "gru"},
      longMonthNames{"styczeń",  "luty",     "marzec",      "kwiecień", "maj",      "czerwiec",
                     "lipiec",   "sierpień", "wrzesień",    "październik", "listopad", "grudzień"},
      genitiveMonthNames{"stycznia", "lutego",   "marca",       "kwietnia", "maja",     "czerwca",
                         "lipca",    "sierpnia", "września",    "października", "listopada", "grudnia"},
      shortDayNames{"N", "Pn", "Wt", "Śr", "Cz", "Pt", "So"},
      longDayNames{"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"}
{
}

const Locale& Locale::polish()
{
    static const Locale instance;
    return instance;
}

const Locale& Locale::current()
{
    return tCurrent ? *tCurrent : polish();
}

LocaleOverride::LocaleOverride(const Locale& locale) : locale_(locale), previous_(tCurrent)
{
    tCurrent = &locale_;
}

LocaleOverride::~LocaleOverride() { tCurrent = previous_; }

} // namespace core
