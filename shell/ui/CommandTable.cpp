/*
 * Holds the look of the commands as data: one table for texts, pictures and the checkable flag,
 * one list for the keys and one for the toolbar's order. The three are tied together by the
 * Command id alone, so an id from the toolbar or from a key leads to its texts through
 * Definitions(). Nothing here runs a command or knows its state. A command that gets a new key
 * needs changes in two places, since the texts spell out keys that Accelerators() binds.
 */
#include "shell/ui/CommandTable.h"

#include "platform/CommandIds.h"

namespace CommandTable
{

// The table is built on the first call and lives until the program ends, so the reference and
// pointers to its rows stay valid. An id has one row at most; keep it so, or a search by id could
// not tell two rows apart.
const std::vector<CommandDefinition>& Definitions()
{
    using enum Command;
    // The part after the tab in a menu text and the brackets in a tooltip only show a key; the
    // binding is in Accelerators(). Start, for instance, has F5 in both its texts and as Key_F5
    // there. Two texts name keys that the list does not bind to the same command: Ctrl+C under
    // CopyLink is sent as Copy, and Esc under Stop has no entry. A row with nullptr has no
    // picture, and the last flag is true for commands that show an on or off state, such as Pause.
    static const std::vector<CommandDefinition> table = {
        {NewSearch, "&New...\tCtrl+N", "Create a new search\nNew Search (Ctrl+N)", ":/toolbar/new.svg", false},
        {SaveAll, "&Save All\tCtrl+S", "Save all searches and search results\nSave All (Ctrl+S)", ":/toolbar/save.svg",
         false},
        {Exit, "E&xit", "Quit the application; prompts to save documents\nExit", nullptr, false},
        {ViewToolbar, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar", nullptr, true},
        {ViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle StatusBar", nullptr, true},
        {ViewSummary, "S&ummary",
         "Show the active search at a glance: status classes, depths, content types, "
         "response times and broken links\nSummary",
         nullptr, false},
        {Start, "&Start\tF5", "Start the search\nStart search (F5)", ":/toolbar/start.svg", false},
        {Pause, "&Pause\tCtrl+P", "Pause the search\nPause Search (Ctrl+P)", ":/toolbar/pause.svg", true},
        {Stop, "&Stop\tCtrl+Break, Esc", "Stop the search\nStop Search (Ctrl+Break, or Esc in the URL views)",
         ":/toolbar/stop.svg", false},
        {Clear, "&Clear\tCtrl+L", "Clear the search results\nClear Search Results (Ctrl+L)", ":/toolbar/clear.svg",
         false},
        {DeleteSearch, "&Delete", "Delete the search\nDelete search", nullptr, false},
        {SearchProperties, "P&roperties", "Display the search properties\nProperties", nullptr, false},
        {EditFilter, "&Edit Filter...\tCtrl+Q", "Display URL filter dialog box\nEdit URL Filter (Ctrl+Q)",
         ":/toolbar/filter-edit.svg", false},
        {ApplyFilter, "&Apply/Remove Filter\tCtrl+R", "Apply/Remove URL filter\nApply/Remove URL Filter (Ctrl+R)",
         ":/toolbar/filter-apply.svg", true},
        {ExportCurrent, "&Current Results...\tCtrl+Shift+E",
         "Export results of the selected search\nExport Current Results (Ctrl+Shift+E)", ":/toolbar/export-current.svg",
         false},
        {ExportAll, "&All Results...\tCtrl+E", "Export results of all searches\nExport All Results (Ctrl+E)",
         ":/toolbar/export-all.svg", false},
        {ExportShown, "&Shown Records...", "Export the records the URL list shows, in its order\nExport Shown Records",
         nullptr, false},
        {Settings, "Settings...\tCtrl+W", "Display settings dialog box\nSettings(Ctrl+W)", nullptr, false},
        {About, "&About Brenvale...", "Display program information, version number and copyright\nAbout",
         ":/toolbar/about.svg", false},
        {UserGuide, "Brenvale User &Guide\tF1", "Open the user guide in the browser\nBrenvale User Guide (F1)", nullptr,
         false},
        {NextPane, "Next Pane", "Switch to the next window pane\nNext Pane", nullptr, false},
        {PreviousPane, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane", nullptr, false},
        {OpenURL, "&Open", "Open the URL in the browser\nOpen", nullptr, false},
        {CopyLink, "&Copy Link\tCtrl+C", "Copy the selected URLs to the clipboard\nCopy Link (Ctrl+C)", nullptr, false},
        {SelectAll, "Select &All\tCtrl+A", "Select all rows of the list\nSelect All (Ctrl+A)", nullptr, false},
        {DeleteURL, "&Delete", "Delete the selected URLs\nDelete", nullptr, false},
        {URLProperties, "Properties", "Display the URL properties\nProperties", nullptr, false},
        {DeleteSelected, "Delete", "Delete the selected item\nDelete", nullptr, false},
        {RenameSearch, "Rename", "Rename the selected search\nRename", nullptr, false},
        {PropertiesOfActiveView, "Properties", "Display the properties of the selected item\nProperties", nullptr,
         false},
        {Copy, "Copy", "Copy\nCopy", nullptr, false},
        {Cut, "Cut", "Cut\nCut", nullptr, false},
        {Paste, "Paste", "Paste\nPaste", nullptr, false},
        {Undo, "Undo", "Undo\nUndo", nullptr, false},
    };
    return table;
}

// Builds a new list for each call, so a caller may keep or change its copy. A command may have
// several keys, as NextPane has Tab and Ctrl+F6, but a key combination stands here once; a second
// entry for it would leave one press with two meanings.
std::vector<AcceleratorKey> Accelerators()
{
    using enum Command;
    // Qt reports Shift+Tab as Key_Backtab, listed with and without Shift to catch both forms, and
    // it tells Return on the main keys from Enter on the keypad, so URLProperties needs both.
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_N), NewSearch},
        {QKeySequence(Qt::CTRL | Qt::Key_S), SaveAll},
        {QKeySequence(Qt::Key_F5), Start},
        {QKeySequence(Qt::CTRL | Qt::Key_P), Pause},
        // Where the platform reports Ctrl+Break as Ctrl with the Pause key; X11 is handled by the frame.
        {QKeySequence(Qt::CTRL | Qt::Key_Pause), Stop},
        {QKeySequence(Qt::CTRL | Qt::Key_L), Clear},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), EditFilter},
        {QKeySequence(Qt::CTRL | Qt::Key_R), ApplyFilter},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), ExportCurrent},
        {QKeySequence(Qt::CTRL | Qt::Key_E), ExportAll},
        {QKeySequence(Qt::CTRL | Qt::Key_W), Settings},
        {QKeySequence(Qt::Key_F1), UserGuide},
        {QKeySequence(Qt::Key_Tab), NextPane},
        {QKeySequence(Qt::CTRL | Qt::Key_F6), NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_Backtab), PreviousPane},
        {QKeySequence(Qt::Key_Backtab), PreviousPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), PreviousPane},
        {QKeySequence(Qt::Key_Delete), DeleteSelected},
        {QKeySequence(Qt::Key_F2), RenameSearch},
        {QKeySequence(Qt::Key_Return), URLProperties},
        {QKeySequence(Qt::Key_Enter), URLProperties},
        {QKeySequence(Qt::ALT | Qt::Key_Return), PropertiesOfActiveView},
        // The URL views copy their selected URLs; nothing handles cut, paste and undo.
        {QKeySequence(Qt::CTRL | Qt::Key_C), Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_X), Cut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_V), Paste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), Paste},
        {QKeySequence(Qt::CTRL | Qt::Key_A), SelectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), Undo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), Undo},
    };
}

// Yields eleven commands in groups split by five separators. Each of the eleven has a picture in
// Definitions(), which a new entry needs as well. None has no row there, so it has to be
// recognised as a separator before an id is looked up.
const std::vector<Command>& ToolbarEntries()
{
    using enum Command;
    static const std::vector<Command> entries = {NewSearch, SaveAll,       None,      Start, Stop,       Pause,
                                                 None,      ExportCurrent, ExportAll, None,  EditFilter, ApplyFilter,
                                                 None,      Clear,         None,      About};
    return entries;
}

} // namespace CommandTable
