/*
 * Parses with strtod_l against a "C" locale object created on the first call.
 */
#include "c_locale_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

double strtodInCLocale(const char* text) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strtod_l(text, nullptr, cLocale);
}
