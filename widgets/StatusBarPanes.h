#pragma once

#include <QIcon>
#include <QStatusBar>

class QLabel;

// The main window's status bar with its five panes: the message pane (0), which stretches and may
// show an icon, and four counter panes of fixed width, addressed by their identifiers.
class StatusBarPanes : public QStatusBar
{
    Q_OBJECT

public:
    enum Pane { Message = 0, PagesSelected = 61205, PagesVisited = 61206, Downloaded = 61207, Elapsed = 61214 };

    explicit StatusBarPanes(QWidget* parent = nullptr);

    void SetPaneText(Pane pane, const QString& text);
    QString PaneText(Pane pane) const;

    // Pane 0's text (the idle message, a state message or a progress message).
    void SetMessageText(const QString& text) { SetPaneText(Message, text); }
    QString MessageText() const { return PaneText(Message); }
    void SetMessageIcon(const QIcon& icon);
    bool HasMessageIcon() const { return m_hasIcon; }

    // Where pane 0 lies, in status-bar coordinates.
    QRect MessagePaneRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* LabelOf(Pane pane) const;
    // Pane 0 shows its whole text (a prompt or the state message) whenever the bar is wide enough
    // for it: the counter panes give way, down to nothing, before it is cut.
    void FitPanes();

    QWidget* m_messagePane;
    QLabel* m_icon;
    QLabel* m_message;
    QLabel* m_panes[4];
    bool m_hasIcon = false;
    int m_overhead = 40;
};
