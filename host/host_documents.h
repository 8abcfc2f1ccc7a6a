// Where a user of this system finds the tool's documents: a system with
// manual pages has the manual page and README; Windows has none, and the
// zip puts README.txt and MANUAL.txt (and README-ja.txt and MANUAL-ja.txt)
// in the folder of the exe; the browser's edition is its page, which says
// what the others do.
#ifndef HOST_HOST_DOCUMENTS_H
#define HOST_HOST_DOCUMENTS_H

enum class Documents { kManualPage, kTextFilesBesideExe, kThisPage };

Documents WhereDocumentsAre();

#endif
