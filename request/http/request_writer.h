#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Url;

// Whether the method sends the added header lines and a body: every method but GET
// (letter case ignored) does.
bool methodSendsBody(std::string_view method);

// The request head, every line ended by CR LF and closed by an empty line: request line,
// Authorization from the URL's user name, Host, then the header lines (added ones with a
// Content-Length for `bodySize` unless one was added, and Connection: close last or in the
// place of an added Connection line). Nothing else is ever added. Throws QuovixError (EHTTPClient)
// when a line that would go out holds a CR, LF or NUL character.
std::string buildRequestHead(std::string_view method, const Url& url,
                             const std::vector<std::string>& headerLines, std::size_t bodySize);
