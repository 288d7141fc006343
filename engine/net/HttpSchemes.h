#pragma once

namespace eng {

// Gives eng::FileFetch readers for "http" and "https" (GET under HttpLimits::Defaults()), so a
// remote URL can be fetched like a local file. Safe to call more than once.
void RegisterHttpSchemes();
// Takes them away again (tests).
void UnregisterHttpSchemes();

}  // namespace eng
