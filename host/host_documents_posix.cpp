// POSIX systems, the browser's runtime included, read the manual page.
#include "host_documents.h"

Documents WhereDocumentsAre() { return Documents::kManualPage; }
