// The program folder (AppDir): the executable's folder when writable, else a per-user data
// folder; an explicit folder (--app-dir) overrides both. Always ends with a separator.
#pragma once

#include <QString>

namespace quilor {

/// The program folder, created if needed; `overrideDir` wins when not empty.
QString ResolveAppDir(const QString& overrideDir);

}  // namespace quilor
