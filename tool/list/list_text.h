// The list for people: one file's facts as the tool's texts, on standard
// output, in the form and language a person's stream takes, a pipe or a file
// as a terminal (console.h, Reader::kAPerson).
#ifndef TOOL_LIST_TEXT_H
#define TOOL_LIST_TEXT_H

#include "list_facts.h"

// path as it was named. A file that cannot be opened is said on standard
// error.
void PrintFileFacts(const char* path, const FileFacts& facts);

#endif
