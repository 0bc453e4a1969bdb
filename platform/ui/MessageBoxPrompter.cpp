#include "platform/ui/MessageBoxPrompter.h"

#include "platform/DisplayText.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace
{

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer AnswerOf(int button, PromptButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    default:
        // Closing a Yes/No box without a button is the safe answer.
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
}

} // namespace

PromptAnswer MessageBoxPrompter::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                                     PromptIcon icon)
{
    // A crawl thread may ask (the go-online question); widgets live on the user-interface thread,
    // so the question goes there and the asking thread waits for the answer.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        PromptAnswer answer = PromptAnswer::Cancel;
        QMetaObject::invokeMethod(
            application, [&] { answer = Ask(text, caption, buttons, icon); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    // A question from an open dialog (the export wizard's Finish) goes over that dialog, not behind it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = m_parent ? m_parent : QApplication::activeWindow();
    QMessageBox box(IconOf(icon), caption.empty() ? QStringLiteral("Brenvale") : DisplayText(caption),
                    DisplayText(text), ButtonsOf(buttons), parent);
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("prompt"));
    return AnswerOf(box.exec(), buttons);
}
