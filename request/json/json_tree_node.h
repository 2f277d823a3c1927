#pragma once

#include "json/json_value.h"

#include <cstddef>
#include <string>

// The nodes of the JSON tree. Every value has a value node; under the value node of an array or
// object, each member has a member node, labelled with its index or key, whose only child is the
// value node of the member's value.

// The label of the value node of `value`: empty for null, the plain text of a number, string or
// boolean, the compact JSON text of an array or object. Cut to `limit` bytes.
void appendValueNodeLabel(const JsonValue& value, std::string& out, std::size_t limit = std::string::npos);
std::string valueNodeLabel(const JsonValue& value, std::size_t limit = std::string::npos);
// Its length, at most `limit`, found without making it; its first `length` bytes (at most that
// length) written to `out`.
std::size_t valueNodeLabelLength(const JsonValue& value, std::size_t limit = std::string::npos);
void writeValueNodeLabel(const JsonValue& value, char* out, std::size_t length);

// The label of member node `index` of an array (the index in decimal) or an object (the key).
void appendMemberNodeLabel(const JsonValue& container, std::size_t index, std::string& out);
std::string memberNodeLabel(const JsonValue& container, std::size_t index);
