#pragma once

#include "platform/FileFunctions.h"
#include "platform/ScriptedPrompter.h"
#include "platform/SettingsStore.h"
#include "widgets/NumberSpinEdit.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <source_location>
#include <string>

// The named child widget; a missing one ends the test program, since every later step needs it.
template <typename T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// Puts text into a line edit or a number box as a program would, without the typing checks.
inline void SetBoxText(QWidget* box, const QString& text)
{
    if (auto* spin = qobject_cast<NumberSpinEdit*>(box))
        spin->SetText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
    else
        qFatal("not a text box");
}

// The WhenModal calls whose dialog has not come yet. One still waiting when the test program ends
// failed, though no test function was running to take the failure: the program then fails.
struct PendingModals {
    int count = 0;
    std::string first; // where the first of them was asked for
    ~PendingModals()
    {
        if (count == 0)
            return;
        std::fprintf(stderr, "FAIL! : no modal dialog came for WhenModal at %s\n", first.c_str());
        std::_Exit(1);
    }
};
inline PendingModals pendingModals;

// Runs action on the next modal dialog once it is shown; the test then calls the code that runs
// the dialog modally. A dialog the action leaves open (a failed check returns early) is cancelled,
// so a failure never hangs the test. No dialog within ten seconds fails the test that asked
// for it; no dialog before that test ended ends the test program.
inline void WhenModal(std::function<void(QWidget*)> action, std::source_location at = std::source_location::current())
{
    const QByteArray where = QByteArray(at.file_name()) + ':' + QByteArray::number(at.line());
    const QByteArray test = QByteArray(QTest::currentTestFunction()) + ' ' + QTest::currentDataTag();
    if (pendingModals.count++ == 0)
        pendingModals.first = where.toStdString();
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, action = std::move(action), at, where, test, deadline = QDeadlineTimer(10000)] {
                         // A test that has ended without its dialog failed; its action must not
                         // run on a later test's dialog, and that test must not take the blame.
                         if (QByteArray(QTest::currentTestFunction()) + ' ' + QTest::currentDataTag() != test)
                             qFatal("no modal dialog came for WhenModal at %s in %s", where.constData(),
                                    test.constData());
                         QWidget* modal = QApplication::activeModalWidget();
                         const bool shown = modal && modal->isVisible();
                         if (!shown && !deadline.hasExpired())
                             return;
                         // Stopped first: the action may run an event loop of its own.
                         poll->stop();
                         poll->deleteLater();
                         --pendingModals.count;
                         if (!shown) {
                             QTest::qFail("no modal dialog came for WhenModal", at.file_name(), int(at.line()));
                             return;
                         }
                         action(modal);
                         if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                             dialog->reject();
                     });
    poll->start();
}

// Saves a picture of the widget into the build folder, beside the main window's.
inline bool SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("BRENVALE_SCREENSHOT_DIR", QDir::currentPath());
    widget->repaint();
    QApplication::processEvents();
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The whole file as stored, "" when it cannot be read.
inline std::string ReadFileText(const std::string& path)
{
    ScriptedPrompter prompter;
    return ReadWholeFile(path, prompter);
}

// A settings store in a fresh temporary folder.
class TempSettings
{
public:
    TempSettings() : m_store(std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Brenvale.conf")))) {}
    SettingsStore& Store() { return *m_store; }
    std::string Folder() const { return m_dir.path().toStdString() + "/"; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

// Takes the desktop's place for opening links, so tests see what would have been opened.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls()
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    ~OpenedUrls() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QList<QUrl> urls;

public Q_SLOTS:
    void Open(const QUrl& url) { urls.append(url); }
};
