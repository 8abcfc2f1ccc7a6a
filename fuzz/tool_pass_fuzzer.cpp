// Fuzz target for the tool's own pass over a source: every image selected,
// Disk B recognised and its programs cut and then written into files, in the
// scratch directory, entered afresh and emptied for each input.
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "disk_b.h"
#include "file_names.h"
#include "globals.h"
#include "planted_fault.h"
#include "scratch_file.h"
#include "silenced_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InScratchDirectory scratch;
  if (!scratch.Entered()) return 0;
  const char* path = WriteScratchFile("SOURCE.D88", data, size);
  if (path == nullptr) return 0;
  // Each input starts from the state of a fresh process.
  std::memset(workBuf, 0, sizeof workBuf);
  theImage.SetSectorRange(1, 16);
  {
    SilencedStreams silenced;
    // Read-only, as the run opens its source.
    if (theImage.Open(path, D88Access::kReadOnly)) {
      const int32_t count = theImage.GetImageCount();
      ProgramCuts cuts;
      for (int32_t index = 0; index < count; ++index) {
        theImage.SelectImage(index);
        ProcessImage(index, cuts);
        if (theImage.ReadError() != 0) break;
      }
      // The cut files reach their names at the end of the pass.
      if (theImage.ReadError() == 0) PlaceCutFiles(cuts);
    }
    DropCutFiles();
    theImage.Close();
  }
#ifdef QDF4GAME_FUZZ_PLANTED_FAULT
  // Proves that fuzz/run fails on a finding: a cut program stands for one.
  if (access(kGame1File, F_OK) == 0) PlantedFault();
#endif
  return 0;
}
