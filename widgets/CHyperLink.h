#pragma once

#include <QColor>
#include <QLabel>
#include <string>

class Prompter;

// A label that behaves like a link in a web page: blue until it has been opened, purple after,
// red and underlined while the mouse is over it, with a hand cursor and the target as its tooltip.
// A click opens the target (web and mail addresses and the user guide only); a failure beeps and
// says why. The text is always plain text.
class CHyperLink : public QLabel
{
    Q_OBJECT
public:
    // Underline modes.
    static constexpr int UnderlineHover = -1;
    static constexpr int UnderlineNever = 0;
    static constexpr int UnderlineAlways = 1;

    // The link starts with its text as the target; a text starting with "www." gets "http://".
    CHyperLink(const QString& text, Prompter& prompter, QWidget* parent = nullptr);

    void SetLinkTarget(const std::string& target);
    const std::string& LinkTarget() const { return m_strTarget; }
    // The tooltip as handed to Qt: the target escaped so that every character, '&' included,
    // shows as itself.
    const QString& TooltipText() const { return m_strTooltip; }

    void MarkVisited(bool visited = true);
    bool IsVisited() const { return m_bVisited; }
    bool IsOver() const { return m_bOver; }

    void SetUnderlineMode(int mode);
    int UnderlineMode() const { return m_nUnderline; }
    void SetFitToText(bool fit);
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover);

    // The colour the text is drawn in now.
    QColor CurrentColour() const;

    // Opens the target as a click does; true when it was opened.
    bool OpenLink();

Q_SIGNALS:
    void Opened();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Restyle();
    void FitToText();

    Prompter& m_prompter;
    QColor m_crLink{0, 0, 238};
    QColor m_crVisited{85, 26, 139};
    QColor m_crHover{255, 0, 0};
    bool m_bOver = false;
    bool m_bVisited = false;
    int m_nUnderline = UnderlineHover;
    bool m_bFitToText = true;
    std::string m_strTarget;
    QString m_strTooltip;
};
