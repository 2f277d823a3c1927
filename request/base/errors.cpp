/*
 * Builds the texts in which failures are reported, from a kind's name and a message.
 */
#include "base/errors.h"

std::string_view errorKindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::EHTTPClient: return "EHTTPClient";
    case ErrorKind::ESocketError: return "ESocketError";
    case ErrorKind::EInOutError: return "EInOutError";
    case ErrorKind::EWriteError: return "EWriteError";
    case ErrorKind::EConvertError: return "EConvertError";
    case ErrorKind::EJSONParser: return "EJSONParser";
    case ErrorKind::EScannerError: return "EScannerError";
    case ErrorKind::EFOpenError: return "EFOpenError";
    case ErrorKind::EFCreateError: return "EFCreateError";
    case ErrorKind::EOutOfMemory: return "EOutOfMemory";
    case ErrorKind::Exception: return "Exception";
    }
    // Reached only by a value that matches no enumerator; without a default label, compilers can
    // warn about a forgotten case.
    return "Exception";
}

std::string kindAndMessage(ErrorKind kind, std::string_view message) {
    std::string text(errorKindName(kind));
    text += ": ";
    text += message;
    return text;
}

std::string messageWithFullStop(std::string message) {
    // The empty check must come first, since back() on an empty string is undefined. "Failed"
    // becomes "Failed.", while "Failed." and an empty message stay unchanged.
    if (!message.empty() && message.back() != '.') message += '.';
    return message;
}
