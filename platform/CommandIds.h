#pragma once

// The program's command numbers. Menus, toolbar buttons, keys and the crawl machinery all name a
// command by its number, and every one of them passes the same enabling rules.
enum class Command : int {
    None = 0, // no command: a separator in a list of menu or toolbar entries

    PropertiesOfActiveView = 113, // Alt+Enter: each view turns it into its own Properties
    Start = 32773,
    Stop = 32774,
    Settings = 32775,
    Pause = 32776,
    NewSearch = 32791,
    SearchProperties = 32793,
    DeleteSelected = 32797, // the Delete key, for whichever view is active
    DeleteSearch = 32798,
    Clear = 32799,
    OpenURL = 32807,
    CopyLink = 32808,
    DeleteURL = 32809,
    RenameSearch = 32813,
    URLProperties = 32821,
    EditFilter = 32822,
    ExportCurrent = 32826,
    ExportAll = 32827,
    ApplyFilter = 32829,
    ExportShown = 32830,
    ViewSummary = 32831,
    SaveAll = 57603,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    SelectAll = 57642,
    Undo = 57643,
    About = 57664,
    UserGuide = 57670,
    Exit = 57665,
    NextPane = 57680,
    PreviousPane = 57681,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};
