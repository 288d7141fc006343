#pragma once

namespace eng {

// The page around the game in a browser build.

// Every atomic file write is followed by copying the data folder out to IndexedDB, so a save
// outlives a reload, a closed tab or a killed browser. The page's script mounts the folder.
void KeepWritesInBrowserStorage();

// The canvas's size in CSS pixels as the page lays it out; false when there is none.
bool CanvasCssSize(int& width, int& height);

}  // namespace eng
