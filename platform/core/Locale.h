#pragma once
// Regional settings read by every number and date conversion. Polish by default. There is
// no process-wide mutable state: the locale in force is a thread-local pointer that
// LocaleOverride swaps for a scope.
#include <array>
#include <string>

namespace core {

class Locale {
public:
    // Polish regional settings: decimal comma, blank as thousands separator,
    // short date "yyyy-mm-dd", long time "hh:nn:ss".
    Locale();

    static const Locale& polish();
    // The locale in force on this thread (the innermost LocaleOverride, else Polish).
    static const Locale& current();
    // The given locale, or the one in force when none is given.
    static const Locale& orCurrent(const Locale* locale) { return locale ? *locale : current(); }

    char decimalSeparator = ',';
    char thousandSeparator = ' ';
    std::string currencyString = "zł";
    // Positive currency format: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int currencyFormat = 3;
    // Negative currency format, the class library's numbering 0..15 (8 = "-1 $").
    int negCurrFormat = 8;
    int currencyDecimals = 2;
    char dateSeparator = '-';
    char timeSeparator = ':';
    std::string shortDateFormat = "yyyy-mm-dd";
    std::string longDateFormat = "d mmmm yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAMString;
    std::string timePMString;
    // Index 0 = January.
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 12> longMonthNames;
    // The month as a date says it after the day's number ("18 grudnia").
    std::array<std::string, 12> genitiveMonthNames;
    // Index 0 = Sunday, as the class library counts days of the week.
    std::array<std::string, 7> shortDayNames;
    std::array<std::string, 7> longDayNames;
    // Two-digit years: 0 means "current century"; otherwise the window of years
    // before the current year that a two-digit year may fall into.
    int twoDigitYearCenturyWindow = 50;
};

// Puts a locale in force on this thread for the lifetime of the object; nests.
class LocaleOverride {
public:
    explicit LocaleOverride(const Locale& locale);
    ~LocaleOverride();
    LocaleOverride(const LocaleOverride&) = delete;
    LocaleOverride& operator=(const LocaleOverride&) = delete;

    // The locale this override put in force (a copy held by the override).
    Locale& locale() { return locale_; }

private:
    Locale locale_;
    const Locale* previous_;
};

} // namespace core
