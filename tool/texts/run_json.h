// The run's outcome as one JSON document, in the shape doc/run-json.md
// describes: for --json on standard output, and for the browser's page. It
// is data, not one of the tool's texts: the same on every stream, in every
// language.
#ifndef TOOL_RUN_JSON_H
#define TOOL_RUN_JSON_H

#include "run_outcome.h"

// Writes the document, and a line end, where the JSON writer writes
// (json_writer.h: standard output unless gathered in memory).
void WriteRunJson(const RunOutcome& outcome);

#endif
