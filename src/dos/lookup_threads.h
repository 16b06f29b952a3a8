#pragma once
// What the threads that look host entries up share: how many there are, and that they
// leave the signals alone.

namespace dos {

// `asked` when not 0, else one for each core but the caller's, at most `most`: more only
// crowd the caller off its core on a busy machine, and beyond that the lookups outrun what
// the caller hands on.
unsigned lookupWorkers(unsigned asked, unsigned most);

// A worker leaves the signals to the program's own thread, where their handlers are set up.
void blockSignalsOfThisThread();

}  // namespace dos
