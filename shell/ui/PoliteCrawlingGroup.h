#pragma once

#include <QGroupBox>

class DataExchange;
class NumberSpinEdit;
class QCheckBox;
class QLineEdit;
class SettingsStore;

// The "Polite crawling" group of the General settings page: robots.txt, the delay between two
// requests to one host, Retry-After and the honest user agent. Every item starts off.
class PoliteCrawlingGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit PoliteCrawlingGroup(QWidget* parent = nullptr);

    void Load(const SettingsStore& settings);
    bool Validate(DataExchange& data);
    void Save(SettingsStore& settings) const;

private:
    void UpdateEnabling();

    QCheckBox* m_robots;
    NumberSpinEdit* m_delay;
    QCheckBox* m_retryAfter;
    QCheckBox* m_identify;
    QLineEdit* m_agentInfo;
    int m_nDelayMs = 0;
};
