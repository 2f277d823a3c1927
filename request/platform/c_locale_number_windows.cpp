/*
 * Parses with _strtod_l against a "C" locale created on the first call.
 */
#include "c_locale_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

double strtodInCLocale(const char* text) {
    static const _locale_t cLocale = ::_create_locale(LC_ALL, "C");
    return ::_strtod_l(text, nullptr, cLocale);
}
