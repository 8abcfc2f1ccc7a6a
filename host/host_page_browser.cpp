// In the browser the page's display takes each line in both languages, and
// the run's outcome as its JSON text; Module.onMessage and Module.onOutcome
// are the page's (its worker's), and optional.
#include <emscripten.h>

#include "host_page.h"

namespace {

EM_JS(void, HandToModule,
      (const char* stream, const char* kind, const char* english, const char* japanese), {
        if (Module['onMessage']) {
          Module['onMessage'](UTF8ToString(stream), UTF8ToString(kind), UTF8ToString(english),
                              UTF8ToString(japanese));
        }
      });

EM_JS(void, HandOutcomeToModule, (const char* json), {
  if (Module['onOutcome']) Module['onOutcome'](UTF8ToString(json));
});

}  // namespace

bool RunsInAPage() { return true; }

void HandToPage(const char* stream, const char* kind, const char* english, const char* japanese) {
  HandToModule(stream, kind, english, japanese);
}

void HandOutcomeToPage(const char* json) { HandOutcomeToModule(json); }
