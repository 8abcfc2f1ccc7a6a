// A build for a terminal has no page.
#include "host_page.h"

bool RunsInAPage() { return false; }

void HandToPage(const char*, const char*, const char*, const char*) {}

void HandOutcomeToPage(const char*) {}
