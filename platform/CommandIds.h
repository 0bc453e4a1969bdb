#pragma once

// The program's command numbers. Menus, toolbar buttons, keys and the crawl machinery all name a
// command by its number, and every one of them passes the same enabling rules.
namespace Command
{

inline constexpr int PropertiesOfActiveView = 113; // Alt+Enter: each view turns it into its own Properties
inline constexpr int Start = 32773;
inline constexpr int Stop = 32774;
inline constexpr int Settings = 32775;
inline constexpr int Pause = 32776;
inline constexpr int NewSearch = 32791;
inline constexpr int SearchProperties = 32793;
inline constexpr int DeleteSelected = 32797; // the Delete key, for whichever view is active
inline constexpr int DeleteSearch = 32798;
inline constexpr int Clear = 32799;
inline constexpr int OpenURL = 32807;
inline constexpr int CopyLink = 32808;
inline constexpr int DeleteURL = 32809;
inline constexpr int RenameSearch = 32813;
inline constexpr int URLProperties = 32821;
inline constexpr int EditFilter = 32822;
inline constexpr int ExportCurrent = 32826;
inline constexpr int ExportAll = 32827;
inline constexpr int ApplyFilter = 32829;
inline constexpr int ExportShown = 32830;
inline constexpr int SaveAll = 57603;
inline constexpr int Copy = 57634;
inline constexpr int Cut = 57635;
inline constexpr int Paste = 57637;
inline constexpr int SelectAll = 57642;
inline constexpr int Undo = 57643;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;

} // namespace Command
