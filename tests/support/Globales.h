#pragma once
// The program's global state (shell/ModVar.h) between the cases of a test
// program, which share one process.

namespace qztest {

// Every global of shell/ModVar.h back to its value at start (empty, 0, false),
// the records of the aid line emptied and the shared objects released. The
// fixtures call it as they set up and as they finish; a global added to
// ModVar.h is added here too.
void Reinicia_Globales();

}  // namespace qztest
