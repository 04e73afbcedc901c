// Resource paths of the embedded pictures, and the names of the files in the run folder.
#pragma once

#include <string>

namespace tovi::assets {

// In the tests' resources only: the game reads these as ready rows
// (ready_pictures/ready_pictures.h).
inline constexpr const char* BallSheet = ":/pictures/ballsheet.bmp";
inline constexpr const char* Strip1 = ":/pictures/strip1.bmp";
inline constexpr const char* Strip2 = ":/pictures/strip2.bmp";
inline constexpr const char* Background = ":/pictures/background.jpg";
inline constexpr const char* MainIconIco = ":/pictures/mainicon.ico";
inline constexpr const char* Heading = ":/pictures/ueberschrift.bmp";
inline constexpr const char* DeleteGlyph = ":/pictures/loeschen.bmp";
// The window's icon drawn at 16 and at 48 pixels (PNG), added once the window is painted.
inline constexpr const char* WindowIcon16 = ":/icons/tovi-16.png";
inline constexpr const char* WindowIcon48 = ":/icons/tovi-48.png";

// Read only on a screen of twice the density, from the file of their own (pictures_2x.h).
inline constexpr const char* Background2x = ":/pictures/background@2x.jpg";
inline constexpr const char* MainIcon2x = ":/pictures/mainicon@2x.png";
inline constexpr const char* Heading2x = ":/pictures/ueberschrift@2x.bmp";
inline constexpr const char* DeleteGlyph2x = ":/pictures/loeschen@2x.bmp";
// The ball sheet and strips of twice the size as zstd packs of their rows (ready_pictures/).
inline constexpr const char* PackedBallSheet2x = ":/packed/ballsheet@2x.rgb.zst";
inline constexpr const char* PackedStrip1_2x = ":/packed/strip1@2x.rgb.zst";
inline constexpr const char* PackedStrip2_2x = ":/packed/strip2@2x.rgb.zst";
// In the tests' resources only: the game reads these as packed rows.
inline constexpr const char* BallSheet2x = ":/pictures/ballsheet@2x.bmp";
inline constexpr const char* Strip1_2x = ":/pictures/strip1@2x.bmp";
inline constexpr const char* Strip2_2x = ":/pictures/strip2@2x.bmp";
// In the tests' resources only: the ball sheets with symbols, which the game reads packed.
inline constexpr const char* SymbolBallSheet = ":/pictures/ballsheet_symbols.bmp";
inline constexpr const char* SymbolBallSheet2x = ":/pictures/ballsheet_symbols@2x.bmp";

// ":/jpeg/Form1" .. ":/jpeg/Form18", the board pictures' JPEG bytes; "...@2x" at twice the size.
std::string BoardPicture(int board);
std::string BoardPicture2x(int board);

}  // namespace tovi::assets
