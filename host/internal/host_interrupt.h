// The holding of interrupts for the host layer's own sources: the handlers
// (RemoveTemporaryFilesOnInterrupt, host_replaced_file.h) remove the
// temporary files that the run has made and not yet put under their names,
// and end the run as the signal would.
#ifndef HOST_HOST_INTERRUPT_H
#define HOST_HOST_INTERRUPT_H

// Between these two calls the signals wait, and end the run only after the
// release: for steps that must happen together or not at all, such as the
// renames of the four programs. Calls may nest.
void HoldInterrupts();
void ReleaseInterrupts();

#endif
