// The temporary files that an interrupt removes: each one from its creation
// until it is renamed or removed. Only the host layer's own sources include
// it. Callers hold interrupts around the step and the note of it, so that no
// signal falls between the two.
#ifndef HOST_HOST_TEMPORARY_FILES_H
#define HOST_HOST_TEMPORARY_FILES_H

void NoteTemporaryFile(const char* path);
void ForgetTemporaryFile(const char* path);

// In a child process of the run's: an interrupt ends it without removing
// any of the run's files, which are the run's to remove.
void ForgetTemporaryFilesInChild();

#endif
