#pragma once

#include "platform/FileFunctions.h"
#include "platform/ScriptedPrompter.h"
#include "platform/SettingsStore.h"
#include "widgets/NumberSpinEdit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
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

// Runs action on the next modal dialog once it is shown; the test then calls the code that runs
// the dialog modally. A dialog the action leaves open (a failed check returns early) is cancelled,
// so a failure never hangs the test.
inline void WhenModal(std::function<void(QWidget*)> action, int attemptsLeft = 200)
{
    QTimer::singleShot(10, qApp, [action = std::move(action), attemptsLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            action(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
        } else if (attemptsLeft > 0) {
            WhenModal(std::move(action), attemptsLeft - 1);
        }
    });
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
