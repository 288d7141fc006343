#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

// The content update checked at start-up, behind the loading screen and before the tables load:
// the browser build asks the page's own origin, any build can be given a server with
// --update-check. A refused or failed update is told to the player once the start menu is up
// (headless: a printed line and a non-zero exit at the end); the game plays on with what it has.

// The server the next start-up checks, or none to skip the check.
void SetStartupUpdateServer(std::optional<std::string> url);

// Runs the check and calls `done` once it has ended (at once without a server); the start-up
// hook of the application frame.
void CheckForUpdateAtStart(std::function<void()> done);

}  // namespace game
