// The component as a provider of the host's scripting: its scan object and scan result classes,
// and the scan object as a member of the host's session classes.
#pragma once

namespace qnd {

// Run each time the host offers its schema; the host's session classes it does not know are
// skipped.
void RegisterScriptClasses();

}  // namespace qnd
