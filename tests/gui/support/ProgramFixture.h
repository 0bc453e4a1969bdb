#pragma once

#include "platform/ScriptedPrompter.h"
#include "records/CURLItem.h"
#include "shell/ui/CBrenvaleApp.h"

#include <QTemporaryDir>
#include <memory>
#include <string>

class CMainFrame;
class CBrenvaleDoc;
struct CQueryItem;

// The whole desktop program in a fresh, empty program directory with its own settings file, and
// scripted answers to every question it asks.
class ProgramFixture
{
public:
    ProgramFixture();
    ~ProgramFixture();

    // Runs the start-up sequence; false when it failed.
    bool Start();
    // Closes the main window the way the user does; true when it closed.
    bool Close();

    CBrenvaleApp& App() { return *m_app; }
    CMainFrame& Frame();
    CBrenvaleDoc& Document();
    ScriptedPrompter& Prompts() { return m_prompts; }
    std::string ProgramDirectory() const;
    QString ConfigDirectory() const { return m_config.path(); }

    // A search added the way the new-search command adds it (it becomes active).
    CQueryItem& AddSearch(const std::string& name, const std::string& url = "http://example.com/");
    // Appends a record to the search, announcing it when the search is active.
    CURLItem& AddRecord(CQueryItem& search, const std::string& url, CURLItem* parent = nullptr,
                        URLState state = URLState::Done, int length = 0);

    // Saves a picture of the main window into the build folder; returns its path.
    QString Screenshot(const QString& name);

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    ScriptedPrompter m_prompts{PromptAnswer::Cancel};
    std::unique_ptr<CBrenvaleApp> m_app;
};

// The run is over once nothing is pending and the end of the run has been reported (timers off).
bool CrawlEnded(CMainFrame& frame);
