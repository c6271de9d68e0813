// Every picture and sound resource of the game, each drawn or synthesised from nothing.
#pragma once

#include <vector>

#include "formats.h"
#include "raster.h"

namespace art {

// The button bar (white on black; a pressed button is drawn inverted).
Image aboutButton();    // 106
Image optionsButton();  // 108
Image restartButton();  // 109
Image returnButton();   // 110

// The time display.
Image timeFrame();  // 102
Image digits();     // 103
Image separator();  // 104

// The title screen.
Image logo();        // 105
Image copyright();   // 111
Image metalTile();   // 113
Image tapToStart();  // 114

// Icons.
std::vector<IconImage> emblemIcon();   // 101
std::vector<IconImage> speakerIcon();  // 116

// Sounds, as unsigned 8-bit samples at kSampleRate.
constexpr int kSampleRate = 11025;
std::vector<std::uint8_t> winFanfare();      // 122
std::vector<std::uint8_t> gameOverPhrase();  // 118

}  // namespace art
