#pragma once

// strtod read in the C locale whatever the user's locale is: "." is the decimal point.
double strtodInCLocale(const char* text);
