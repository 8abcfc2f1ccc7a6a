// The browser's edition: the page itself holds what the manual says.
#include "host_documents.h"

Documents WhereDocumentsAre() { return Documents::kThisPage; }
