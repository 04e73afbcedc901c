// Resource paths of the embedded pictures, and the names of the files in the run folder.
#pragma once

#include <string>

namespace tovi::assets {

inline constexpr const char* BallSheet = ":/pictures/ballsheet.bmp";
inline constexpr const char* Strip1 = ":/pictures/strip1.bmp";
inline constexpr const char* Strip2 = ":/pictures/strip2.bmp";
inline constexpr const char* Background = ":/pictures/background.jpg";
inline constexpr const char* MainIconIco = ":/pictures/mainicon.ico";
inline constexpr const char* MainIconPng = ":/pictures/mainicon.png";
inline constexpr const char* Heading = ":/pictures/ueberschrift.bmp";
inline constexpr const char* DeleteGlyph = ":/pictures/loeschen.bmp";

// ":/jpeg/Form1" .. ":/jpeg/Form18", the board pictures' JPEG bytes.
std::string BoardPicture(int board);

}  // namespace tovi::assets
