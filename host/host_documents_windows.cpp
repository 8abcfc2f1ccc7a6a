// Windows has no manual pages: the texts come beside the exe.
#include "host_documents.h"

Documents WhereDocumentsAre() { return Documents::kTextFilesBesideExe; }
