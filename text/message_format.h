#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills a message pattern: each "%d" or "%s" takes the next of `values`, in order.
// Values are inserted as they are, whatever bytes they hold.
std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> values);
