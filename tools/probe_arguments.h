#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8 on every platform. On Windows `argv` holds them in
// the ANSI code page, which loses what it cannot show ("東京" becomes "??"), so they are read from
// the wide command line there instead.
std::vector<std::string> utf8Arguments(int argc, char** argv);
