#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QString>

class StatusBarPanes;

// A progress bar inside the status bar's message pane, after a short message, for a long
// operation that does not return to the event loop. It lives as long as the operation: creating
// it shows the message and the bar, destroying it removes the bar and puts "Ready" back.
class CProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    // statusBar may be null: creation then fails and every call does nothing.
    explicit CProgressBar(StatusBarPanes* statusBar);
    ~CProgressBar() override;

    bool CreateInStatusBar(const QString& message, int widthPercentage, int maximum, bool smooth);
    void SetRangeAndStep(int lower, int upper, int step);
    int ShowAndSetStep(int step);
    int ShowAndStep();
    void Reposition();

    bool IsCreated() const { return m_created; }

    // Where the bar goes: after the message and four spaces, widthPercentage of the rest of the
    // pane, a tenth of the pane's height off at the top and at the bottom.
    static QRect PlaceInPane(const QRect& pane, int messageWidth, int spaceWidth, int widthPercentage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<StatusBarPanes> m_statusBar;
    bool m_created = false;
    int m_widthPercentage = 100;
    int m_step = 1;
    int m_position = 0;
    QString m_message;
    QRect m_lastRect;
};
