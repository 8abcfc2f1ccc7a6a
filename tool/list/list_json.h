// The list for scripts: the facts of every file named as one JSON document
// on standard output, in UTF-8, in the shape doc/list-json.md describes.
// It is data, not one of the tool's texts: it reads the same on every
// stream, in every language.
#ifndef TOOL_LIST_JSON_H
#define TOOL_LIST_JSON_H

#include "list_facts.h"

// Opens the document; then one WriteFileJson for each file, in order; then
// EndListJson.
void BeginListJson();
void WriteFileJson(const char* path, const FileFacts& facts);
void EndListJson();

#endif
