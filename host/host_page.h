// The page around the browser edition, where there is one: it shows every
// line and every hint itself, in both languages, and its files are the ones
// the user gave it, not a directory. Everywhere else there is no page.
#ifndef HOST_HOST_PAGE_H
#define HOST_HOST_PAGE_H

bool RunsInAPage();

// Hands one line to the page: stream is "stdout" or "stderr", kind "line"
// or "hint", each text UTF-8. Does nothing where there is no page.
void HandToPage(const char* stream, const char* kind, const char* english, const char* japanese);

// Hands the run's outcome to the page when the run ends: the JSON document
// of --json, as UTF-8 text. Does nothing where there is no page.
void HandOutcomeToPage(const char* json);

#endif
