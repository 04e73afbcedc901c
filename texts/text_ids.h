// The ids of the string table's texts, by name, in one place: German ids; the English text of
// each is at id + 1000 (string_table.h).
#pragma once

#include <array>

namespace tovi {

// The menus.
inline constexpr int TextMenuGame = 0, TextMenuNewGame = 1, TextMenuBestList = 2, TextMenuQuit = 19;
inline constexpr int TextMenuOptions = 20, TextMenuSound = 25, TextMenuMusic = 26;
inline constexpr int TextMenuLanguage = 30, TextMenuGerman = 31, TextMenuEnglish = 32;
inline constexpr int TextMenuSymbols = 40;
inline constexpr int TextMenuProgramInfo = 50, TextMenuHelp = 51, TextMenuAbout = 52;
// The about box: its caption's start, the version's label, the two lines about the game.
inline constexpr int TextAboutCaption = 100, TextAboutVersion = 101;
inline constexpr int TextAboutDescription = 110, TextAboutHint = 111;
// The help viewer.
inline constexpr int TextHelpMissing = 112, TextHelpTitle = 113;
// The best-list dialog.
inline constexpr int TextBestListCaption = 200, TextBestListHeading = 201;
inline constexpr int TextBestListDelete = 202, TextBestListOK = 203;
// The main window's captions, and the message for a result too weak for the list.
inline constexpr int TextMoveCaption = 500, TextSecondSingular = 501, TextSecondsPlural = 502;
inline constexpr int TextNoEntry = 503;
// Read out to screen readers; the ten colours from TextColours on, in the balls' order.
inline constexpr int TextBoardName = 600, TextMove = 601, TextMoves = 602, TextSecond = 603,
                     TextSeconds = 604, TextField = 605, TextGapField = 606, TextThumbnail = 607,
                     TextCurrentBoard = 608, TextLever = 609, TextLeverShows = 610, TextFrame = 611,
                     TextStripPage = 612, TextColours = 620, TextBestListRow = 630,
                     TextBestListNameFor = 631, TextBestListEmptyRow = 632, TextNotPossible = 633,
                     TextSolved = 634;
inline constexpr int ColourCount = 10;
// Messages.
inline constexpr int TextRequirements = 800, TextSaveFailed = 801, TextSaveFromCd = 802;
// "The file %1 could not be written", for the language and for the symbols' switch.
inline constexpr int TextSettingsNotWritten = 803, TextSymbolsNotWritten = 840;

// Every id the program asks for but the colours, which follow TextColours.
inline constexpr std::array TextIds{TextMenuGame,
                                    TextMenuNewGame,
                                    TextMenuBestList,
                                    TextMenuQuit,
                                    TextMenuOptions,
                                    TextMenuSound,
                                    TextMenuMusic,
                                    TextMenuLanguage,
                                    TextMenuGerman,
                                    TextMenuEnglish,
                                    TextMenuSymbols,
                                    TextMenuProgramInfo,
                                    TextMenuHelp,
                                    TextMenuAbout,
                                    TextAboutCaption,
                                    TextAboutVersion,
                                    TextAboutDescription,
                                    TextAboutHint,
                                    TextHelpMissing,
                                    TextHelpTitle,
                                    TextBestListCaption,
                                    TextBestListHeading,
                                    TextBestListDelete,
                                    TextBestListOK,
                                    TextMoveCaption,
                                    TextSecondSingular,
                                    TextSecondsPlural,
                                    TextNoEntry,
                                    TextBoardName,
                                    TextMove,
                                    TextMoves,
                                    TextSecond,
                                    TextSeconds,
                                    TextField,
                                    TextGapField,
                                    TextThumbnail,
                                    TextCurrentBoard,
                                    TextLever,
                                    TextLeverShows,
                                    TextFrame,
                                    TextStripPage,
                                    TextBestListRow,
                                    TextBestListNameFor,
                                    TextBestListEmptyRow,
                                    TextNotPossible,
                                    TextSolved,
                                    TextRequirements,
                                    TextSaveFailed,
                                    TextSaveFromCd,
                                    TextSettingsNotWritten,
                                    TextSymbolsNotWritten};

}  // namespace tovi
