#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The kinds of failure the user can meet. The enumerator names are the kind
// names shown in outcome messages ("Request Unsuccessful Error : EHTTPClient: ...").
enum class ErrorKind {
    EHTTPClient,
    ESocketError,
    EInOutError,
    EWriteError,
    EConvertError,
    EJSONParser,
    EScannerError,
    EFOpenError,
    EFCreateError,
    EOutOfMemory,
    Exception,
};

// The one place that turns a kind into the name the user sees.
std::string_view errorKindName(ErrorKind kind);

// "Kind: message", the form an outcome message reports.
std::string kindAndMessage(ErrorKind kind, std::string_view message);

// A failure's message as the error dialog shows it: with "." appended when it is
// not empty and does not already end with one.
std::string messageWithFullStop(std::string message);

// Every failure the program raises itself: a kind and the message as the user reads it.
class QuovixError : public std::runtime_error {
public:
    QuovixError(ErrorKind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    ErrorKind kind() const noexcept { return m_kind; }
    std::string message() const { return what(); }
    std::string kindAndMessage() const { return ::kindAndMessage(m_kind, what()); }

private:
    ErrorKind m_kind;
};
