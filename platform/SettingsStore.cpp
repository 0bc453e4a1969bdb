/*
 * Keeps the settings in an INI file through QSettings. The Get and Set overloads for typed
 * settings rest on the profile functions, which address a value by section and name through KeyOf.
 * Values that are missing or of an unexpected type read as the default. A change is sure to be in
 * the file only after Sync succeeds, and SyncOrAsk repeats that for as long as the user chooses
 * Retry.
 */
#include "platform/SettingsStore.h"

#include "platform/DisplayText.h"
#include "platform/Prompter.h"

#include <QStandardPaths>
#include <algorithm>

namespace
{

// QSettings separates groups with '/', so section "Settings\General" and value "NumPages" become
// "Settings/General/NumPages".
QString KeyOf(const std::string& section, const std::string& value)
{
    QString group = QString::fromStdString(section);
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + QString::fromStdString(value);
}

} // namespace

const char* const SettingsStore::Maker = "Brenvale";

SettingsStore::SettingsStore() : SettingsStore(DefaultFileName()) {}

QString SettingsStore::DefaultFileName()
{
    // QSettings would name the file Brenvale.ini; the store is Brenvale.conf in the maker's folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QString::fromLatin1(Maker) + QStringLiteral("/Brenvale.conf");
}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

int SettingsStore::GetProfileInt(const std::string& section, const std::string& value, int defaultValue) const
{
    const QVariant stored = m_settings->value(KeyOf(section, value));
    // A number read from an INI file arrives as a string, while one set during this run may still
    // be an int. A missing key gives an invalid variant and so the default.
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::Int)
        return defaultValue;
    bool ok = false;
    // " 12 " reads as 12; "12px" or a number too large for an int clears ok and gives the default.
    const int number = stored.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

void SettingsStore::WriteProfileInt(const std::string& section, const std::string& value, int number)
{
    m_settings->setValue(KeyOf(section, value), number);
}

std::string SettingsStore::GetProfileString(const std::string& section, const std::string& value,
                                            const std::string& defaultValue) const
{
    const QVariant stored = m_settings->value(KeyOf(section, value));
    switch (stored.typeId()) {
    case QMetaType::QString:
        return stored.toString().toStdString();
    // The form WriteProfileString uses for text that is not UTF-8. The size is passed along so
    // that zero bytes inside survive.
    case QMetaType::QByteArray: {
        const QByteArray bytes = stored.toByteArray();
        return std::string(bytes.constData(), size_t(bytes.size()));
    }
    // Also reached by a hand-edited value with unquoted commas, which QSettings reads as a string
    // list.
    default:
        return defaultValue;
    }
}

void SettingsStore::WriteProfileString(const std::string& section, const std::string& value, const std::string& text)
{
    // Strings are bytes; text that is not UTF-8 is kept byte for byte rather than re-encoded.
    if (IsValidUtf8(text))
        m_settings->setValue(KeyOf(section, value), QString::fromStdString(text));
    else
        m_settings->setValue(KeyOf(section, value), QByteArray(text.data(), qsizetype(text.size())));
}

int SettingsStore::Get(const IntSetting& setting) const
{
    // The range is applied on reading, so it also covers values edited by hand. For AutoSaveMin
    // (default 5, from 1 to 1440) a stored 0 gives 1, 5000 gives 1440 and unreadable text gives 5.
    return std::clamp(GetProfileInt(setting.section, setting.name, setting.defaultValue), setting.minimum,
                      setting.maximum);
}

std::string SettingsStore::Get(const StringSetting& setting) const
{
    return GetProfileString(setting.section, setting.name, setting.defaultValue);
}

void SettingsStore::Set(const IntSetting& setting, int number)
{
    // Stored as given, without the range; Get applies it.
    WriteProfileInt(setting.section, setting.name, number);
}

void SettingsStore::Set(const StringSetting& setting, const std::string& text)
{
    WriteProfileString(setting.section, setting.name, text);
}

bool SettingsStore::Sync()
{
    m_settings->sync();
    // sync itself returns nothing, so a failed write shows only in the status.
    return m_settings->status() == QSettings::NoError;
}

bool SettingsStore::SyncOrAsk(Prompter& prompter)
{
    while (!Sync()) {
        const std::string message = "Cannot write the settings to \"" + FileName().toStdString() + "\".";
        if (prompter.Ask(message, "Brenvale", PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return false;
    }
    return true;
}

QString SettingsStore::FileName() const
{
    return m_settings->fileName();
}
