// Writing a JSON document on standard output (or into memory), in UTF-8:
// the one writer of the list's document and of the run's. It keeps where a comma is needed,
// so that members and elements are written one after the other by their
// callers. Strings are escaped as JSON requires; a path (Form::kPath) is
// written so that its text reads back as its bytes, the rule that
// doc/list-json.md gives under "A path".
#ifndef TOOL_JSON_WRITER_H
#define TOOL_JSON_WRITER_H

#include <cstddef>
#include <cstdint>

#include "host_name_lookup.h"

// A path is written so that its text reads back as its bytes; any other
// string (keys, disk names already shown, reasons) as it is.
enum class JsonForm { kText, kPath };

// A document gathered in memory (for the browser's page): its bytes, ended
// by a zero byte, and their length; failed where memory ran out. The
// bytes are the caller's to free.
struct JsonText {
  char* bytes = nullptr;
  size_t length = 0;
  size_t room = 0;
  bool failed = false;
};

// Where what follows is written: into text, or (null) on standard output,
// where it goes unless told otherwise. A document begins afresh.
void JsonGatherInto(JsonText* text);

// Text as it is, with nothing escaped and no comma: white space between
// members.
void JsonRaw(const char* text);
// A string value, quoted and escaped.
void JsonString(const char* text, JsonForm form);
// A member's key and its colon, after a comma where one is needed.
void JsonKey(const char* key);
// An object or an array, '{' or '[': opened, then closed.
void JsonOpen(char bracket);
void JsonClose(char bracket);
// Before an element of an array: a comma after the first.
void JsonNextElement();

// Members of each kind: a key and its value.
void JsonNumberMember(const char* key, int64_t value);
// A null value where value is null.
void JsonStringMember(const char* key, const char* value);
void JsonPathMember(const char* key, const char* path);
// The bytes exactly, two lower-case hex digits a byte.
void JsonHexMember(const char* key, const char* bytes, size_t count);
void JsonBoolMember(const char* key, bool value);
void JsonNullMember(const char* key);
// A number element of an array.
void JsonNumberElement(int64_t value);

// Why a file was not opened, as the word a script compares with, or in the
// system's own words (reason, an errno value) where none of the words says
// it: the words of doc/list-json.md, for the list and the run alike.
const char* JsonNotOpenedWord(NotOpened why, int reason);

#endif
