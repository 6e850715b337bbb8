#pragma once

namespace kt {

// The tool keeps its settings (the operator's name, whether the second window was open) under
// the organisation "KT4400R" and the application "kt4400r-tool": on Linux
// ~/.config/KT4400R/kt4400r-tool.conf. Names them so before any is read, and once takes over
// what earlier versions kept under Qt's stand-in organisation name, so that nothing remembered
// is lost.
void nameToolSettings();

} // namespace kt
