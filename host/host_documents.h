// Where a user of this system finds the tool's documents: a system with
// manual pages has the manual page and README; Windows has none, and the
// zip puts README.txt and MANUAL.txt in the folder of the exe.
#ifndef HOST_HOST_DOCUMENTS_H
#define HOST_HOST_DOCUMENTS_H

enum class Documents { kManualPage, kTextFilesBesideExe };

Documents WhereDocumentsAre();

#endif
