#include "http/url_display.h"

#include "base/errors.h"
#include "http/url.h"

namespace {
constexpr char kPasswordMask[] = "***";
} // namespace

std::string urlTextForDisplay(const std::string& urlText) {
    Url url;
    try {
        url = parseUrl(urlText);
    } catch (const QuovixError&) {
        return urlText; // the exchange reports the fault; nothing to hide
    }
    if (url.password.empty()) return urlText;
    // The user information starts right after "scheme://" and runs to the first "@".
    const std::size_t start = url.scheme.size() + 3;
    const std::string userInfo = url.userName + ":" + url.password + "@";
    if (urlText.compare(start, userInfo.size(), userInfo) != 0) return urlText;
    return urlText.substr(0, start) + url.userName + ":" + kPasswordMask +
           urlText.substr(start + userInfo.size() - 1);
}
