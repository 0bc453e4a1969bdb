/*
 * Runs the desktop program inside a test by redirecting two environment variables to temporary
 * folders while the application object exists. The constructor sets the variables before creating
 * the application, Start brings up the main window, and the destructor undoes both in reverse.
 * Searches and records go straight into the document, so a test can fill the views without
 * crawling.
 */
#include "ProgramFixture.h"

#include "engine/CrawlHost.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/DesktopCrawlHost.h"
#include "store/CBrenvaleDoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QtTest>

// The old values are read in the initializer list, before the body overwrites them.
ProgramFixture::ProgramFixture() : m_oldHome(qgetenv("BRENVALE_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("BRENVALE_HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    m_app = std::make_unique<CBrenvaleApp>(ProgramDirectory());
    m_app->SetPrompter(&m_prompts);
}

ProgramFixture::~ProgramFixture()
{
    // Destroyed before the variables are restored, so shutdown code still sees the temporary
    // folders.
    m_app.reset();
    qputenv("BRENVALE_HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

bool ProgramFixture::Start()
{
    if (!m_app->InitInstance())
        return false;
    // Also false when the window is not exposed within Qt's default wait.
    return QTest::qWaitForWindowExposed(m_app->MainFrame());
}

bool ProgramFixture::Close()
{
    return m_app->MainFrame()->close();
}

CMainFrame& ProgramFixture::Frame()
{
    return *m_app->MainFrame();
}

CBrenvaleDoc& ProgramFixture::Document()
{
    return *m_app->Document();
}

std::string ProgramFixture::ProgramDirectory() const
{
    return m_home.path().toStdString() + "/";
}

CQueryItem& ProgramFixture::AddSearch(const std::string& name, const std::string& url)
{
    return **Document().AddSearch({name, url, 2, 0, 0});
}

CURLItem& ProgramFixture::AddRecord(CQueryItem& search, const std::string& url, CURLItem* parent, URLState state,
                                    int length)
{
    auto record = std::make_unique<CURLItem>();
    record->ID = *search.NextURLID();
    record->URL = url;
    record->Parent = parent;
    // A record without a parent is at level 0; a child of a level 1 record gets level 2.
    record->DepthLevel = parent ? parent->DepthLevel + 1 : 0;
    record->State = state;
    record->Length = length;
    // Taken before the move empties record; the object itself stays at the same address.
    CURLItem& added = *record;
    search.URLItems.push_back(std::move(record));
    if (Document().GetActiveSearch() == &search) {
        CUpdateHint hint{std::prev(search.URLItems.end())};
        // The hint needs the record's position in the list, so the record is appended first.
        Document().UpdateAllViews(nullptr, Hint::ItemsAppended, &hint);
    }
    return added;
}

QString ProgramFixture::Screenshot(const QString& name)
{
    const QString folder = qEnvironmentVariable("BRENVALE_SCREENSHOT_DIR", QDir::currentPath());
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    Frame().RunIdleUpdate();
    QApplication::processEvents();
    Frame().grab().save(path);
    return path;
}

bool CrawlEnded(CMainFrame& frame)
{
    return !frame.Crawl().crawling && !frame.CrawlHost()->IsTimerRunning(CrawlTimer::Elapsed);
}
