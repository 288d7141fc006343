#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// What the player or a script asked for on the command line.
struct LaunchOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool headless = false;
    // A fixed frame step in seconds instead of real time (deterministic runs).
    std::optional<float> fixedDeltaTime;
    // Stop after this many frames.
    std::optional<long> maxFrames;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> screenshotFile;
    std::optional<std::string> scriptFile;
    // Run the content update against this server instead of the game.
    std::optional<std::string> updateUrl;
    // Check this server for a content update at start, before the start menu, then play.
    std::optional<std::string> updateCheckUrl;
    // Certificates the update trusts instead of the system's (a private update server).
    std::optional<std::string> updateCaFile;
    bool fullscreen = false;
    bool windowed = false;
    // The window's renderer: "auto", "gpu" or "software" (the stored choice stays).
    std::optional<std::string> renderer;
    // Print the GL renderer's name and exit: what the game asks of itself at start.
    bool probeGl = false;
    // Open the developer console at start.
    bool openConsole = false;
    // The language number for this session only (--lang CODE); the stored choice stays.
    std::optional<int> language;
    // The text size in percent for this session only (--text-size 100|125|150); with
    // --check-layout the one size checked instead of all three.
    std::optional<int> textSize;

    // Walks every screen in every language headless and reports what does not fit.
    bool checkLayout = false;
    // Where `golden NAME` script lines find their pictures, and whether they rewrite them.
    std::optional<std::string> goldenDir;
    bool updateGolden = false;
    // Print the recorded runs instead of playing; as JSON with `json`.
    bool history = false;
    bool json = false;
    // Write this session's inputs to a recording; play a recording back headless.
    std::optional<std::string> recordFile;
    std::optional<std::string> replayFile;

    // The bot plays whole runs instead of a player.
    bool autoplay = false;
    std::optional<long> runs;
    std::optional<long> stage;
    std::optional<long> hero;
    // Run i seeds the battle with seed + i; without the bot, the seed of the session.
    std::optional<long> seed;
    std::optional<long> turnCap;
    std::optional<std::string> reportFile;
    // The bot takes the revive a run offers instead of declining it.
    bool takeRevive = false;
    // How the bot chooses its moves: "standard" or "novice".
    std::optional<std::string> policy;
    // The bot plays on the battle rules alone, without the menus and screens.
    bool fast = false;
};

struct CommandLineResult {
    LaunchOptions options;
    // Empty when the command line was understood; otherwise what was wrong with it.
    std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();

}  // namespace game
