// Ctrl-C, a closed terminal and a polite kill (SIGINT, SIGHUP, SIGTERM) end
// the run as the signal would, but first remove the temporary files that the
// run has made and not yet put under their names: an interrupted run leaves
// the earlier files and nothing beside them. SIGKILL cannot be caught; it can
// leave one temporary file.
#ifndef HOST_HOST_INTERRUPT_H
#define HOST_HOST_INTERRUPT_H

// Installs the handlers, once, before any file is made. A signal that the
// process was started ignoring (nohup, a job started in the background)
// stays ignored.
void RemoveTemporaryFilesOnInterrupt();

// Between these two calls the signals wait, and end the run only after the
// release: for steps that must happen together or not at all, such as the
// renames of the four programs. Calls may nest.
void HoldInterrupts();
void ReleaseInterrupts();

#endif
