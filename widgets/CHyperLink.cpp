/*
 * Turns a QLabel into a clickable link whose look follows three pieces of state: mouse over,
 * visited and underline mode. The setters and mouse events change that state and then call
 * Restyle, which derives colour and underline from it afresh. A left click ends in OpenLink, which
 * marks the link visited or reports why the target did not open.
 */
#include "widgets/CHyperLink.h"

#include "platform/DisplayText.h"
#include "widgets/LinkTarget.h"

#include <QApplication>
#include <QMouseEvent>

CHyperLink::CHyperLink(const QString& text, Prompter& prompter, QWidget* parent) : QLabel(parent), m_prompter(prompter)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Without a target of its own the link opens its text, and "www.example.org" opens as a web page.
    std::string target = StoredText(text);
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        target = "http://" + target;
    SetLinkTarget(target);
}

void CHyperLink::SetLinkTarget(const std::string& target)
{
    m_strTarget = target;
    // A link built with empty text shows the first non-empty target it is given; text already
    // there is left alone, so the two can differ.
    if (text().isEmpty())
        setText(DisplayText(m_strTarget));
    // Tooltips detect rich text by themselves; escaping keeps the target plain, so an '&' shows as
    // one ampersand and markup in a page's address shows as typed.
    m_strTooltip = m_strTarget.empty() ? QString()
                                       : QStringLiteral("<p style='white-space:pre'>") +
                                             DisplayText(m_strTarget).toHtmlEscaped() + QStringLiteral("</p>");
    setToolTip(m_strTooltip);
    // Runs after the text may have changed, since the fixed size is taken from it.
    FitToText();
    Restyle();
}

void CHyperLink::MarkVisited(bool visited)
{
    m_bVisited = visited;
    Restyle();
}

void CHyperLink::SetUnderlineMode(int mode)
{
    m_nUnderline = mode;
    Restyle();
}

void CHyperLink::SetFitToText(bool fit)
{
    m_bFitToText = fit;
    FitToText();
}

void CHyperLink::SetColours(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_crLink = link;
    m_crVisited = visited;
    m_crHover = hover;
    Restyle();
}

QColor CHyperLink::CurrentColour() const
{
    // Hover wins over visited, so a visited link also turns to the hover colour under the mouse.
    if (m_bOver)
        return m_crHover;
    return m_bVisited ? m_crVisited : m_crLink;
}

void CHyperLink::Restyle()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, CurrentColour());
    setPalette(colours);
    QFont shown = font();
    // A mode other than Always or Hover draws no underline.
    shown.setUnderline(m_nUnderline == UnderlineAlways || (m_nUnderline == UnderlineHover && m_bOver));
    setFont(shown);
    update();
}

void CHyperLink::FitToText()
{
    if (m_bFitToText) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        adjustSize();
    } else {
        // Only the policy changes here; the label keeps its present size until a layout resizes
        // it.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
}

void CHyperLink::enterEvent(QEnterEvent* event)
{
    m_bOver = true;
    Restyle();
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event)
{
    m_bOver = false;
    Restyle();
    QLabel::leaveEvent(event);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // dragging off the link before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // Cleared before opening, so the link is drawn without its hover look; OpenLink restyles on
    // success and on failure alike.
    m_bOver = false;
    OpenLink();
}

bool CHyperLink::OpenLink()
{
    const LinkOpenResult result = OpenLinkTarget(m_strTarget);
    if (result == LinkOpenResult::Opened) {
        // Marked before the signal goes out, so a slot connected to Opened already finds IsVisited
        // true.
        MarkVisited(true);
        Q_EMIT Opened();
        return true;
    }
    Restyle();
    QApplication::beep();
    ShowOpenError(result, m_prompter);
    return false;
}
