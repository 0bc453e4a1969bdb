#pragma once

#include <QSettings>
#include <limits>
#include <memory>
#include <string>

class Prompter;

// One named value of the per-user settings with its section, default and the range the program
// accepts. Every reader of a value goes through the same definition, so section, name, default and
// range cannot drift apart.
struct IntSetting {
    const char* section;
    const char* name;
    int defaultValue;
    // A stored number outside the range reads as the nearest end: a file edited by hand must not
    // ask for more than the settings pages allow.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
};

struct StringSetting {
    const char* section;
    const char* name;
    const char* defaultValue;
};

// The per-user settings store: QSettings in INI form, where a section such as "Settings\\General"
// is the group "Settings/General". Values are never cached, so a change is seen by the next
// reader. A missing value, or one of the wrong type, reads as the default given.
class SettingsStore
{
public:
    // The user's own store: $XDG_CONFIG_HOME/<maker>/Brenvale.conf.
    SettingsStore();
    // A store in the given INI file (tests, --settings).
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();

    int GetProfileInt(const std::string& section, const std::string& value, int defaultValue) const;
    void WriteProfileInt(const std::string& section, const std::string& value, int number);
    std::string GetProfileString(const std::string& section, const std::string& value,
                                 const std::string& defaultValue) const;
    void WriteProfileString(const std::string& section, const std::string& value, const std::string& text);

    // The stored number within the setting's range; the default when none is stored.
    int Get(const IntSetting& setting) const;
    std::string Get(const StringSetting& setting) const;
    void Set(const IntSetting& setting, int number);
    void Set(const StringSetting& setting, const std::string& text);

    // Writes pending changes to the file; false when they could not be written.
    bool Sync();
    // Sync, reporting a failure with Retry and Cancel; false after Cancel (the old file stays whole).
    bool SyncOrAsk(Prompter& prompter);
    static QString DefaultFileName();
    QString FileName() const;

    static const char* const Maker;

private:
    std::unique_ptr<QSettings> m_settings;
};
