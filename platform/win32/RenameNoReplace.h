#pragma once
// Renaming that never replaces an entry already at the new name.

namespace Win32 {

// Renames `from` to `to`, both relative to the folder `folder` (AT_FDCWD for the working
// folder), unless an entry named `to` exists. Gives 0, or the errno value of the failure:
// EEXIST when `to` exists.
int RenameNoReplaceAt(int folder, const char* from, const char* to);

} // namespace Win32
